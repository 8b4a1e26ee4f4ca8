// The folder tree and the file list on a Linux card: names that differ only in letter
// case, folders reached through symbolic links, and a long list scrolled to its end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class Lists : public PlayerTest {
protected:
    // Row pitch of a list control (rh + 2, rh being a character's height plus 2).
    int Pitch(const std::string& control) const {
        int lineHeight = 0;
        TextMask(u"\u963F", skin_.Attr(control, "Font"), std::atoi(skin_.Attr(control, "FontSize").c_str()),
                 8, 8, &lineHeight);
        return lineHeight + 4;
    }
    // The mask of the whole control with name drawn as row k at depth levels of indent.
    std::vector<uint8_t> RowMask(const std::string& control, const std::u16string& name, int k,
                                 int depth) const {
        const Rect r = skin_.RectOf(control);
        const Ref thumb = skin_.RefOf(control, "ScrollThumb");
        const int pitch = Pitch(control);
        const int indent = std::atoi(skin_.Attr(control, "Indent").c_str()) * depth;
        const int textRight = r.Width() - (thumb.right - thumb.left) - 2;
        const int w = textRight - 2 - indent, h = pitch - 2, top = k * pitch + 1;
        std::vector<uint8_t> mask(static_cast<size_t>(r.Width()) * r.Height(), 0);
        const std::vector<uint8_t> row = TextMask(name, skin_.Attr(control, "Font"),
                                                  std::atoi(skin_.Attr(control, "FontSize").c_str()), w, h);
        for (int y = 0; y < h && top + y < r.Height(); ++y)
            for (int x = 0; x < w; ++x)
                mask[size_t(top + y) * r.Width() + 1 + indent + x] = row[size_t(y) * w + x];
        return mask;
    }
    // The pixels of the control in its text or highlight colour.
    std::vector<uint8_t> Coloured(const Image& screen, const std::string& control,
                                  const std::string& colour) const {
        return ColourMask(screen, skin_.RectOf(control), Rgb565(skin_.Attr(control, colour)));
    }
    // A drag over the rows of a list, at an x offset from its centre: drags that follow
    // each other at two far-apart spots so that no press counts as a double click.
    std::string Drag(const std::string& control, int fromRow, int toRow, int dx) const {
        const std::string x = std::to_string(CX(control) + dx) + " ";
        return "down " + x + std::to_string(RowY(control, fromRow)) + "\n" + "move " + x +
               std::to_string(RowY(control, toRow)) + "\n" + "up " + x +
               std::to_string(RowY(control, toRow)) + "\n" + Wait(20);
    }
};

// Folders AB and ab, files X.mp3, x.mp3 and y.mp3 (listed in that order): playing
// x.mp3 in mode 2 goes on to y.mp3, and the tree marks ab, not AB.
TEST_F(Lists, NamesDifferingOnlyInCaseAreKeptApart) {
    const std::string card = Out("card");
    fs::create_directories(card + "/AB");
    fs::create_directories(card + "/ab");
    MakeTone(card + "/AB/z.mp3", 990, 1);
    MakeTone(card + "/ab/X.mp3", 440, 1);
    MakeTone(card + "/ab/x.mp3", 660, 1);
    MakeTone(card + "/ab/y.mp3", 880, 1);
    // Once both have played, the root is selected so that the marking shows.
    const std::string script =
        Wait(600) + Tap(CX("Directory"), RowY("Directory", 2)) + Wait(300) + Tap(ModeX(2), CY("PlayMode")) +
        Wait(100) + DblTap(CX("File"), RowY("File", 1)) + Wait(3000) +
        Tap(CX("Directory"), RowY("Directory", 0)) + Wait(300) + Shot("marked.png") + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    EXPECT_EQ(ToneSequence(wav, {440, 660, 880, 990}), (std::vector<int>{1, 2}));

    // The tree: AB in the text colour, ab marked as the folder of what played.
    const Image marked = Screen("marked.png");
    EXPECT_EQ(MaskDifference(RowMask("Directory", u"AB", 1, 1), Coloured(marked, "Directory", "ColorText")),
              0);
    EXPECT_EQ(
        MaskDifference(RowMask("Directory", u"ab", 2, 1), Coloured(marked, "Directory", "ColorHilight")), 0);
}

// A folder and a link to it each get their row; in a list of 300 files the last one is
// brought wholly into view by playing it and by dragging to the end.
TEST_F(Lists, LinkedFolderAndTheEndOfALongList) {
    const std::string card = Out("card");
    fs::create_directories(card + "/Music");
    MakeTone(card + "/Music/t000.mp3", 440, 2);
    char name[32];
    for (int i = 1; i < 300; ++i) {
        std::snprintf(name, sizeof name, "/Music/t%03d.mp3", i);
        fs::copy_file(card + "/Music/t000.mp3", card + name);
    }
    fs::create_directory_symlink("Music", card + "/Alias");

    // Mode 3 wraps: Prev from the first file plays the last.
    std::string script = Wait(600) + Shot("tree.png") + Tap(CX("Directory"), RowY("Directory", 2)) +
                         Wait(300) + Tap(ModeX(3), CY("PlayMode")) + Wait(100) +
                         DblTap(CX("File"), RowY("File", 0)) + Wait(300) + TapControl("Prev") + Wait(500) +
                         Shot("current.png") + TapControl("Stop") + Wait(200);
    // Stopped, so that no track advance scrolls the list: back to the top, then down to
    // the end, 17 pixels of drag per row.
    const int rows = skin_.RectOf("File").Height() / Pitch("File");
    const int drags = 310 / std::max(1, (rows - 1) * Pitch("File") / 17) + 2;
    for (int i = 0; i < drags; ++i) script += Drag("File", 0, rows - 1, i % 2 ? 40 : -40);
    for (int i = 0; i < drags; ++i) script += Drag("File", rows - 1, 0, i % 2 ? 40 : -40);
    script += Wait(200) + Shot("end.png") + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    ASSERT_GE(rows, 2);

    const Image tree = Screen("tree.png");
    std::vector<uint8_t> rowsShown = RowMask("Directory", u"[根目录]", 0, 0);
    for (const auto& [folder, row] : {std::pair{u"Alias", 1}, std::pair{u"Music", 2}}) {
        const std::vector<uint8_t> one = RowMask("Directory", folder, row, 1);
        for (size_t i = 0; i < one.size(); ++i) rowsShown[i] |= one[i];
    }
    EXPECT_EQ(MaskDifference(rowsShown, Coloured(tree, "Directory", "ColorText")), 0);

    // Playing the last file scrolled the list so that it is the last whole row.
    EXPECT_EQ(MaskDifference(RowMask("File", u"t299.mp3", rows - 1, 0),
                             Coloured(Screen("current.png"), "File", "ColorHilight")),
              0);
    // At the end of the drag it is shown too, above the one empty row the list scrolls past.
    EXPECT_EQ(MaskDifference(RowMask("File", u"t299.mp3", rows - 2, 0),
                             Coloured(Screen("end.png"), "File", "ColorHilight")),
              0);
}

}  // namespace
}  // namespace e2e
