// Every skin the build ships: its layout fits its window without overlapping touch targets,
// and the player runs on it, plays a track and shows no trace of the transparent key.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The skins the player can use: the default in its folder, the others in skins/NAME/.
std::vector<std::string> ShippedSkins() {
    // The default skin stays in front and only the others are sorted. The playing test compares
    // each entry with BinDir() to tell the default apart.
    std::vector<std::string> folders = {BinDir()};
    std::vector<std::string> extra;
    for (const auto& entry : fs::directory_iterator(BinDir() + "/skins"))
        if (entry.is_directory()) extra.push_back(entry.path());
    // The order of directory iteration is unspecified. Sorting gives each skin the same number in
    // the screenshot and WAV names on every run.
    std::sort(extra.begin(), extra.end());
    folders.insert(folders.end(), extra.begin(), extra.end());
    return folders;
}

bool Overlap(const Rect& a, const Rect& b) {
    // Right and bottom are exclusive, so controls that only touch do not overlap: with a.right 40
    // and b.left 40, the test 40 < 40 fails.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsTouchKind(const std::string& kind) {
    return kind == "Button" || kind == "HSlider" || kind == "Tree" || kind == "List" || kind == "Toolbar";
}

// A colour near the key: a picture whose edge was blended with the key shows it as pink.
bool NearKey(uint16_t p) {
    // Each RGB565 channel is shifted up to the 0..255 scale with its low bits left zero, so full
    // red is 31 << 3 = 248, not 255. The limits below thus mean red and blue of at least 25 out of
    // 31 and green of at most 20 out of 63.
    const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
    return r >= 200 && b >= 200 && g <= 80;
}

class Skins : public PlayerTest {};

TEST_F(Skins, EveryShippedSkinHasItsControlsInsideTheWindowAndApart) {
    static const char* kBound[] = {"Minimize", "Exit",   "DigitalLed", "Stereo", "Status",   "Progress",
                                   "Info",     "Prev",   "Play",       "Pause",  "Stop",     "Next",
                                   "Mute",     "Volume", "Directory",  "File",   "PlayMode", "FreqSpec"};
    const std::vector<std::string> folders = ShippedSkins();
    ASSERT_GE(folders.size(), 3u) << "the 320x240 and 800x480 skins are missing from " << BinDir()
                                  << "/skins";
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        // UseSkin puts the folder's skin in skin_, which every check below reads, so a failure
        // here has to end the test.
        ASSERT_TRUE(UseSkin(folder));
        ASSERT_GT(skin_.width, 0);
        EXPECT_EQ(skin_.Background().width, skin_.width);
        EXPECT_EQ(skin_.Background().height, skin_.height);
        const std::vector<std::string> names = skin_.Names();
        for (const char* name : kBound)
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        bool battery = false, ticker = false;
        for (const std::string& name : names) {
            // These two are looked for by kind, not by name, so a skin may call them what it
            // likes.
            battery = battery || skin_.Attr(name, "kind") == "Battery";
            ticker = ticker || skin_.Attr(name, "kind") == "ScrollLabel";
            const Rect r = skin_.RectOf(name);
            // Right and bottom may equal the window's size because they are exclusive. An empty
            // rectangle fails too, since it could lie inside the window and still show nothing.
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= skin_.width && r.bottom <= skin_.height &&
                        r.Width() > 0 && r.Height() > 0)
                << name << " lies outside the window";
        }
        EXPECT_TRUE(battery && ticker) << "a Battery and a ScrollLabel belong to every skin";
        // Starting j after i takes each pair once and never compares a control with itself.
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j) {
                const std::string &a = names[i], &b = names[j];
                if (!IsTouchKind(skin_.Attr(a, "kind")) || !IsTouchKind(skin_.Attr(b, "kind"))) continue;
                // Play and Pause share a place: only one of them is ever shown.
                if ((a == "Pause" && b == "Play") || (a == "Play" && b == "Pause")) continue;
                EXPECT_FALSE(Overlap(skin_.RectOf(a), skin_.RectOf(b))) << a << " and " << b << " overlap";
            }
        // On a 7-inch 800x480 panel a finger needs about 40 pixels.
        if (skin_.width >= 800) {
            for (const std::string& name : names) {
                const std::string kind = skin_.Attr(name, "kind");
                const Rect r = skin_.RectOf(name);
                if (kind == "Button" || kind == "HSlider") {
                    EXPECT_GE(std::min(r.Width(), r.Height()), 40) << name << " is too small to touch";
                } else if (kind == "Toolbar") {
                    // A toolbar is one control with several targets, so its width is shared out:
                    // 200 pixels with 5 buttons gives 40 and passes, 199 gives 39 and fails. A
                    // missing or zero ButtonCount counts as one button, which avoids a division by
                    // zero.
                    const int buttons = std::atoi(skin_.Attr(name, "ButtonCount").c_str());
                    EXPECT_GE(std::min(r.Width() / std::max(1, buttons), r.Height()), 40) << name;
                }
            }
        }
    }
}

TEST_F(Skins, ThePlayerPlaysOnEveryShippedSkinWithoutShowingTheKey) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    // The 700 is the tone looked for in the WAV and the 20 seconds is the 00:20 expected in Info.
    // The track is far longer than the 2500 ms it is given, so it is still playing when the
    // screenshot is taken.
    MakeTone(card + "/A/tone.mp3", 700, 20, 2,
             {{"title", "晨曦 Morning"}, {"artist", "歌手 Singer"}, {"album", "专辑"}});
    int n = 0;
    for (const std::string& folder : ShippedSkins()) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(UseSkin(folder));
        // n goes up here and is reused on the next line, so the screenshot and the WAV of one skin
        // carry the same number.
        const std::string shot = "skin" + std::to_string(++n) + ".png";
        const std::string wav = "skin" + std::to_string(n) + ".wav";
        RunOptions o = Options(card, PlayFirstFile(2500) + Shot(shot) + "quit\n");
        o.wav = Out(wav);
        // The default skin runs without the variable, so the player's own choice of skin is
        // covered as well.
        if (folder != BinDir()) o.extraEnv["CADENZA2_SKIN"] = folder;
        const Wav played = Played(o);
        EXPECT_GT(ToneAmplitude(played, 0, played.Frames(), 700), 1000) << "the track did not play";

        const Image screen = Screen(shot);
        // The label and pixel checks use positions from skin_, which mean nothing on a screen of
        // another size.
        ASSERT_EQ(screen.width, skin_.width);
        ASSERT_EQ(screen.height, skin_.height);
        int key = 0, pink = 0;
        for (uint16_t p : screen.px) {
            // Exact and near matches are counted apart: the first points to key pixels that were
            // drawn, the second to edges blended with the key.
            key += p == kKey;
            pink += NearKey(p);
        }
        EXPECT_EQ(key, 0) << "pixels of the transparent key on the screen";
        EXPECT_EQ(pink, 0) << "pixels blended with the key on the screen";
        // All five lines of the Info label fit, Chinese and Latin alike.
        EXPECT_EQ(LabelTextMismatch(
                      screen, "Info",
                      u"tone\r\n标题: 晨曦 Morning\r\n歌手: 歌手 Singer\r\n专辑: 专辑\r\n时长: 00:20"),
                  0);
    }
}

TEST_F(Skins, ASkinFolderWithoutASkinEndsWithOneLine) {
    const std::string empty = Out("noskin");
    fs::create_directories(empty);
    RunOptions o = Options("", "wait 2000\nquit\n");
    // The trailing slash is deliberate: the message must still show the path with a single slash
    // before skin.xml.
    o.extraEnv["CADENZA2_SKIN"] = empty + "/";
    const RunResult run = RunPlayer(o);
    ASSERT_FALSE(run.timedOut);
    // A run ended by the script's quit gives status 0, so 1 shows that the player refused the
    // folder itself.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.stderrText.find(empty + "/skin.xml: not found"), std::string::npos) << run.stderrText;
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
}

}  // namespace
}  // namespace e2e
