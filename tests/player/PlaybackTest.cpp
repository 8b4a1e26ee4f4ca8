// Playing files from the card: folder and file lists, transport, seeking, volume, the
// texts that show what plays, and the spectrum.
#include <filesystem>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A test here builds a card folder, runs the player once per script and then judges the run by two
// traces: the screenshots and the WAV of what was played. Tones of different pitch stand for files
// or seconds, so the order in which they are heard tells what the player did.
class Playback : public PlayerTest {
protected:
    // Tree rows: 0 the root, 1 "A", 2 "B".
    std::string OpenFolderA() const {
        // The first wait lets the player start before the tap; the second lets the file list fill,
        // so a script can go straight on with a row of that list.
        return Wait(600) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(300);
    }
    // Rows count from 0 at the top of an unscrolled list. No wait is included, so the caller has
    // to add the time the track should be heard.
    std::string PlayRow(int k) const { return DblTap(CX("File"), RowY("File", k)); }
};

// The rows of the file list as the list draws them, in one colour, none selected.
std::vector<uint8_t> ListMask(const Skin& skin, const std::vector<std::u16string>& names, int pitch) {
    // The mask is row by row over the whole "File" rectangle, 1 where a text pixel is expected.
    // Names must come in list order, since a name's index decides its row.
    const Rect r = skin.RectOf("File");
    const Ref thumb = skin.RefOf("File", "ScrollThumb");
    // The text stops short of the scroll thumb. Together with the margins below this leaves a text
    // width of list width minus thumb width minus 4, so the column 1 + x stays inside the list.
    const int textRight = r.Width() - (thumb.right - thumb.left) - 2;
    const int size = std::atoi(skin.Attr("File", "FontSize").c_str());
    std::vector<uint8_t> mask(static_cast<size_t>(r.Width()) * r.Height(), 0);
    for (size_t k = 0; k < names.size(); ++k) {
        // Text starts one pixel below the top of its row and is two pixels lower than the pitch:
        // with a pitch of 20, row 1 starts at y 21 and is 18 high.
        const int top = static_cast<int>(k) * pitch + 1;
        const int w = textRight - 2, h = pitch - 2;
        // A row that does not fit completely is left out together with those after it, which also
        // keeps the writes below inside the mask.
        if (top + h > r.Height()) break;
        const std::vector<uint8_t> row = TextMask(names[k], skin.Attr("File", "Font"), size, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mask[size_t(top + y) * r.Width() + 1 + x] = row[size_t(y) * w + x];
    }
    return mask;
}

// The card mixes playable files, files to be ignored and a tone in a second folder, so one run
// covers the filter, the order, the sound and the texts.
TEST_F(Playback, FolderTapListsPlayableFilesAndDoubleTapPlays) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    fs::create_directories(card + "/B");
    MakeTone(card + "/A/one.mp3", 440, 3, 2, {{"title", "正弦 A"}, {"artist", "测试"}, {"album", "音调"}});
    // The upper-case extension is deliberate input: the file must be listed and played like a
    // lower-case one.
    MakeTone(card + "/A/two.FLAC", 660, 3);
    WriteText(card + "/A/notes.txt", "not audio");
    WriteText(card + "/A/README", "not audio");
    MakeTone(card + "/B/other.ogg", 990, 3);
    // The list is photographed before anything plays, because the row of the playing file changes
    // to the highlight colour and would be absent from a mask of the ordinary one. Each track gets
    // about 1 s of its 3 s, so neither reaches its end.
    const std::string script = OpenFolderA() + Shot("listed.png") + PlayRow(0) + Wait(1000) +
                               Shot("stereo.png") + PlayRow(1) + Wait(1000) + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    // Only the two playable files are listed, in the folder's order.
    const Image listed = Screen("listed.png");
    const Rect list = skin_.RectOf("File");
    EXPECT_EQ(MaskDifference(ListMask(skin_, {u"one.mp3", u"two.FLAC"}, rowPitch_),
                             ColourMask(listed, list, Rgb565(skin_.Attr("File", "ColorText")))),
              0);

    // The first tone, then the second; both heard.
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    // 990 Hz belongs to folder B, which is not opened. It is among the candidates so that a track
    // from there would turn up as index 2.
    EXPECT_EQ(ToneSequence(wav, {440, 660, 990}), (std::vector<int>{0, 1}));

    // What plays is shown: status, channels, title and tags; Pause in place of Play.
    const Image stereo = Screen("stereo.png");
    EXPECT_EQ(LabelTextMismatch(stereo, "Status", u"状态: 播放"), 0);
    EXPECT_EQ(LabelTextMismatch(stereo, "Stereo", u"立体声"), 0);
    // The first line is the file name without its extension, then come the three tags and the
    // length, with CR LF between the lines.
    EXPECT_EQ(
        LabelTextMismatch(stereo, "Info", u"one\r\n标题: 正弦 A\r\n歌手: 测试\r\n专辑: 音调\r\n时长: 00:03"),
        0);
    const Rect play = skin_.RectOf("Pause");
    EXPECT_EQ(skin_.Mismatches(stereo, play, skin_.Composite(play, skin_.RefOf("Pause", "NormalImage"))), 0);
}

// The second decoder library's formats are listed beside avplug's and play.
TEST_F(Playback, FormatsOfBothDecoderLibrariesAreListedAndPlay) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/a.m4a", 440, 2);
    MakeTone(card + "/A/b.mp3", 550, 2);
    MakeTone(card + "/A/c.mka", 660, 2);
    MakeTone(card + "/A/d.wav", 770, 2);
    MakeTone(card + "/A/e.wv", 880, 2);
    WriteText(card + "/A/f.txt", "not audio");
    // Rows 0, 2 and 3 are played for 0.8 s of their 2 s, so no track ends and leads on to a
    // neighbour that was not tapped.
    const std::string script = OpenFolderA() + Shot("listed.png") + PlayRow(0) + Wait(800) + PlayRow(2) +
                               Wait(800) + PlayRow(3) + Wait(800) + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    const Image listed = Screen("listed.png");
    EXPECT_EQ(
        MaskDifference(ListMask(skin_, {u"a.m4a", u"b.mp3", u"c.mka", u"d.wav", u"e.wv"}, rowPitch_),
                       ColourMask(listed, skin_.RectOf("File"), Rgb565(skin_.Attr("File", "ColorText")))),
        0);
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    // The tones stand in row order, so an index heard is the row played; 1 or 4 would mean a file
    // nobody tapped.
    EXPECT_EQ(ToneSequence(wav, {440, 550, 660, 770, 880}), (std::vector<int>{0, 2, 3}));
}

TEST_F(Playback, AnotherFolderKeepsPlayingAndMarksTheTrackOnlyInItsFolder) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    fs::create_directories(card + "/B");
    MakeTone(card + "/A/one.mp3", 440, 6);
    MakeTone(card + "/A/two.mp3", 660, 6);
    MakeTone(card + "/B/three.mp3", 880, 6);
    // The waits after the double tap add up to 1.6 s, well within the 6 s track, so a change of
    // tone could not be blamed on the track having ended.
    const std::string script = OpenFolderA() + PlayRow(1) + Wait(500) +
                               Tap(CX("Directory"), RowY("Directory", 2)) + Wait(400) + Shot("inB.png") +
                               Tap(CX("Directory"), RowY("Directory", 1)) + Wait(400) + Shot("backInA.png") +
                               Wait(300) + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    const Rect list = skin_.RectOf("File");
    const uint16_t text = Rgb565(skin_.Attr("File", "ColorText")),
                   current = Rgb565(skin_.Attr("File", "ColorHilight"));
    // In B: its file in the ordinary colour, nothing marked.
    const Image inB = Screen("inB.png");
    // B has a single row, and finding it in the ordinary colour shows that the mark does not go
    // over to a file of another folder.
    EXPECT_EQ(MaskDifference(ListMask(skin_, {u"three.mp3"}, rowPitch_), ColourMask(inB, list, text)), 0);
    // Back in A: the playing file (the second) is marked, the first is not.
    const Image backInA = Screen("backInA.png");
    // ListMask starts at row 0 and cannot draw the second row alone. Its pixels are therefore
    // those of both rows without those of the first.
    const std::vector<uint8_t> both = ListMask(skin_, {u"one.mp3", u"two.mp3"}, rowPitch_);
    const std::vector<uint8_t> first = ListMask(skin_, {u"one.mp3"}, rowPitch_);
    std::vector<uint8_t> second(both.size());
    for (size_t i = 0; i < both.size(); ++i) second[i] = both[i] && !first[i];
    EXPECT_EQ(MaskDifference(first, ColourMask(backInA, list, text)), 0);
    EXPECT_EQ(MaskDifference(second, ColourMask(backInA, list, current)), 0);
    // The track played on through both folder changes.
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    EXPECT_EQ(ToneSequence(wav, {440, 660, 880}), (std::vector<int>{1}));
    // More than 1.5 s must be heard, which at 44100 Hz is 66150 frames. Had the sound stopped at
    // the first folder change, there would be only about 0.5 s.
    EXPECT_GT(wav.Frames(), size_t(wav.rate) * 3 / 2);
}

TEST_F(Playback, MonoFileShowsOneChannel) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    // The last argument asks for one channel; the label and the channel count of the WAV must both
    // follow it.
    MakeTone(card + "/A/mono.ogg", 550, 3, 1);
    RunResult run =
        RunPlayer(Options(card, OpenFolderA() + PlayRow(0) + Wait(800) + Shot("mono.png") + "quit\n"));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(LabelTextMismatch(Screen("mono.png"), "Stereo", u"单声道"), 0);
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(ToneSequence(wav, {550}), (std::vector<int>{0}));
}

TEST_F(Playback, PauseHoldsThePositionAndFreezesTheSpectrum) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    // 300 Hz in second 0, 400 in second 1, ... : the WAV tells which second played.
    std::vector<double> steps;
    // The tones run from 300 to 1000 Hz. Eight seconds are more than the script plays, so the end
    // of the file does not come into it.
    for (int k = 0; k < 8; ++k) steps.push_back(300 + 100 * k);
    MakeSteppedTone(card + "/A/steps.mp3", steps);
    // The two shots while playing fall in different seconds, so their tones differ even when
    // a loaded machine draws few frames between them.
    const std::string script = OpenFolderA() + PlayRow(0) + Wait(1300) + Shot("playing1.png") + Wait(1000) +
                               Shot("playing2.png") + TapControl("Pause") + Wait(300) + Shot("paused1.png") +
                               Wait(1000) + Shot("paused2.png") + TapControl("Play") + Wait(1500) + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    // Seconds 0, 1, 2, 3 without a gap or a repeat: the pause resumed where it stopped.
    const std::vector<int> heard = ToneSequence(wav, steps);
    ASSERT_GE(heard.size(), 4u);
    // The length is not fixed, since a slow run may reach second 4. Comparing each entry with its
    // own index still catches a skipped or repeated second.
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], static_cast<int>(i));
    // Playing time is 1.3 + 1.0 + 1.5 = 3.8 s. If the 1.3 s of pause were played as well, the
    // result would be about 5.1 s and outside the tolerance.
    EXPECT_NEAR(wav.Frames() / double(wav.rate), 3.8, 0.5);

    const Rect spectrum = skin_.RectOf("FreqSpec");
    const Image p1 = Screen("playing1.png"), p2 = Screen("playing2.png");
    const Image q1 = Screen("paused1.png"), q2 = Screen("paused2.png");
    EXPECT_GT(skin_.Mismatches(p2, spectrum, p1), 0) << "the spectrum did not move while playing";
    EXPECT_EQ(skin_.Mismatches(q2, spectrum, q1), 0) << "the spectrum moved while paused";
    // An empty spectrum area would pass the comparison of the two paused shots, so this asks for
    // something other than background.
    EXPECT_GT(skin_.Mismatches(p1, spectrum, skin_.Background()), 0) << "no spectrum drawn";
    EXPECT_EQ(LabelTextMismatch(q1, "Status", u"状态: 暂停"), 0);
    const Rect play = skin_.RectOf("Play");
    // While paused, the Play button has to be back in its normal picture, ready for the tap that
    // resumes.
    EXPECT_EQ(skin_.Mismatches(q1, play, skin_.Composite(play, skin_.RefOf("Play", "NormalImage"))), 0);
}

TEST_F(Playback, DraggingProgressSeeksAndReleaseWhilePausedResumes) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    std::vector<double> steps;
    for (int k = 0; k < 10; ++k) steps.push_back(300 + 100 * k);
    MakeSteppedTone(card + "/A/steps.flac", steps);
    const int y = CY("Progress");
    // The file has ten steps of one second, so the slider range is 0 to 10 and a position is also
    // the index of the tone heard there.
    const int to6 = SliderX("Progress", 6, 0, 10), to3 = SliderX("Progress", 3, 0, 10);
    // Presses at the middle of the slider and moves to x without letting go. The caller adds the
    // "up", which leaves room for a screenshot while the preview is showing.
    auto drag = [&](int x) {
        return "down " + std::to_string(CX("Progress")) + " " + std::to_string(y) + "\n" + Wait(100) +
               "move " + std::to_string(x) + " " + std::to_string(y) + "\n" + Wait(150);
    };
    const std::string script = OpenFolderA() + PlayRow(0) + Wait(700) + drag(to6) + Shot("preview.png") +
                               "up " + std::to_string(to6) + " " + std::to_string(y) + "\n" + Wait(1400) +
                               TapControl("Pause") + Wait(300) + drag(to3) + "up " + std::to_string(to3) +
                               " " + std::to_string(y) + "\n" + Wait(700) + Shot("resumed.png") + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    EXPECT_EQ(LabelTextMismatch(Screen("preview.png"), "Status", u"移动: 00:06"), 0);
    // The script does not tap Play after the pause, so this status can only come from releasing
    // the slider.
    EXPECT_EQ(LabelTextMismatch(Screen("resumed.png"), "Status", u"状态: 播放"), 0);
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    const std::vector<int> heard = ToneSequence(wav, steps);
    // Second 0, the jump to 6 and on, then (after the release while paused) 3 and on.
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard[0], 0);
    const auto six = std::find(heard.begin(), heard.end(), 6);
    ASSERT_NE(six, heard.end());
    // The search starts at the 6, so only a 3 heard after the first seek counts.
    const auto three = std::find(six, heard.end(), 3);
    ASSERT_NE(three, heard.end()) << "no playback from 00:03 after the release while paused";
    // The drag takes time and the track may get into second 1 or later before the jump, so other
    // tones are allowed there as long as they lie before 6.
    for (auto it = heard.begin() + 1; it != six; ++it) EXPECT_LT(*it, 6);
}

// The time display showing text: one glyph of the strip per character.
Image LedPicture(const Skin& skin, const std::string& text) {
    const Rect r = skin.RectOf("DigitalLed");
    const Ref strip = skin.RefOf("DigitalLed", "DigitalImage");
    // The strip holds twelve glyphs of equal width: the digits, then the colon as number 10 and
    // the dash as number 11.
    const int gw = (strip.right - strip.left) / 12, gh = strip.bottom - strip.top;
    const int y = (r.Height() - gh) >> 1;  // "Middle"
    // The picture covers the whole screen, so it can be compared with a screenshot using the same
    // rectangle.
    Image out = skin.Background();
    const Image& sheet = skin.Picture(strip.index);
    for (size_t i = 0; i < text.size(); ++i) {
        // "01:15" becomes the glyphs 0, 1, 10, 1, 5. The text may hold only digits, ':' and '-',
        // as another character would give a column outside the strip.
        const int glyph = text[i] == ':' ? 10 : text[i] == '-' ? 11 : text[i] - '0';
        for (int dy = 0; dy < gh; ++dy)
            for (int dx = 0; dx < gw; ++dx) {
                const uint16_t p = sheet.At(strip.left + glyph * gw + dx, strip.top + dy);
                // Pixels in the key colour are transparent and leave the background as it is.
                if (p != kKey) out.At(r.left + int(i) * gw + dx, r.top + y + dy) = p;
            }
    }
    return out;
}

TEST_F(Playback, PositionShowsOnTheTimeDisplayAndProgress) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/long.mp3", 500, 200);
    // In a 200 s track position 75 is 01:15. The screenshot follows about half a second after the
    // release, before the display moves on to 01:16.
    const int y = CY("Progress"), to75 = SliderX("Progress", 75, 0, 200);
    const std::string at = std::to_string(to75) + " " + std::to_string(y);
    const std::string script = OpenFolderA() + PlayRow(0) + Wait(600) + "down " + at + "\n" + Wait(100) +
                               "up " + at + "\n" + Wait(500) + Shot("at75.png") + TapControl("Mute") +
                               Wait(500) + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    const Image screen = Screen("at75.png");
    EXPECT_EQ(skin_.Mismatches(screen, skin_.RectOf("DigitalLed"), LedPicture(skin_, "01:15")), 0);
    EXPECT_EQ(
        skin_.Mismatches(screen, skin_.RectOf("Progress"), SliderPicture(skin_, "Progress", 75, 0, 200)), 0);
    // Mute is only a picture: the sound goes on at the same level after the tap.
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    const size_t tail = size_t(wav.rate) / 4;
    // With more than four quarter seconds of sound, the window that starts in the middle ends
    // before the last one begins, so the two levels come from separate parts.
    ASSERT_GT(wav.Frames(), 4 * tail);
    EXPECT_NEAR(PeakLevel(wav, wav.Frames() - tail, tail), PeakLevel(wav, wav.Frames() / 2, tail), 40);
}

TEST_F(Playback, StopThenPlayStartsFromTheBeginning) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    std::vector<double> steps;
    for (int k = 0; k < 6; ++k) steps.push_back(300 + 100 * k);
    MakeSteppedTone(card + "/A/steps.ogg", steps);
    const std::string script = OpenFolderA() + PlayRow(0) + Wait(1600) + TapControl("Stop") + Wait(300) +
                               Shot("stopped.png") + TapControl("Play") + Wait(700) + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(LabelTextMismatch(Screen("stopped.png"), "Status", u"状态: 停止"), 0);
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    // The stop falls in second 1 and 0.7 s follow it. Starting over gives 0 again; going on from
    // the stop at 1.6 s would reach second 2 instead.
    EXPECT_EQ(ToneSequence(wav, steps), (std::vector<int>{0, 1, 0}));
}

TEST_F(Playback, VolumeSetsTheOutputLevel) {
    // The untouched case has to come first, because the others are measured against the peak it
    // stores in reference.
    struct Case {
        const char* what;
        int pos;  // -1: the slider is not touched
        double gain;
    } cases[] = {{"untouched", -1, 1.0},
                 {"at 0 silence", 0, 0.0},
                 {"at 2", 2, 9461.0 / 65535},
                 {"at 68", 68, 65533.0 / 65535}};
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/tone.flac", 500, 2);
    int reference = 0;  // the peak at the device's own level
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string script = Wait(600);
        if (c.pos >= 0) {
            // The volume is set before the track starts, so the whole recording has one level.
            const int x = SliderX("Volume", c.pos, 0, 68);
            script += Tap(x, CY("Volume")) + Wait(100);
        }
        script += Tap(CX("Directory"), RowY("Directory", 1)) + Wait(300) +
                  DblTap(CX("File"), RowY("File", 0)) + Wait(1200) + "quit\n";
        // The cases share one WAV name. Without this a run that writes no file would be judged by
        // the recording of the case before.
        fs::remove(Out("played.wav"));
        RunResult run = RunPlayer(Options(card, script, 2));
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        Wav wav;
        ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
        ASSERT_GT(wav.Frames(), size_t(wav.rate / 2));
        // Leaves out a tenth of a second at both ends: of 44100 frames at 44100 Hz, 35280 are
        // measured from frame 4410 on. The check above keeps this length positive.
        const int peak = PeakLevel(wav, wav.rate / 10, wav.Frames() - wav.rate / 5);
        if (c.pos < 0) {
            reference = peak;
            // A reference near zero would let the scaled comparisons pass on silence.
            EXPECT_GT(reference, 1000);
        } else if (c.gain == 0) {
            EXPECT_EQ(peak, 0);
        } else {
            // One percent plus 2 for rounding: a reference of 10000 at position 2 expects about
            // 1444, give or take 16.
            EXPECT_NEAR(peak, reference * c.gain, reference * c.gain * 0.01 + 2);
        }
    }
}

}  // namespace
}  // namespace e2e
