/*
 * Turns control names, list rows and slider positions into the screen coordinates that scripts
 * need, and the screenshots and WAV of a run into checks. The coordinates come from skin_, and
 * those of rows also from rowPitch_; UseSkin sets both, so it has to succeed before a script is
 * built. Options sends the WAV to the temporary folder where Out also places the screenshots, and
 * TearDown removes that folder unless the test failed.
 */
#include "tests/player/PlayerFixture.h"

#include <cstdlib>
#include <filesystem>

namespace e2e {

void PlayerTest::SetUp() {
    ASSERT_TRUE(UseSkin(BinDir())) << "the default skin is not in " << BinDir();
    ASSERT_TRUE(FileExists(BinDir() + "/Cadenza2"));
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string tag;
    // Characters other than letters and digits become '_' to suit a folder name. The cast matters
    // because isalnum is undefined for negative values.
    for (char c : name) tag += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    dir_ = MakeTempDir(tag);
}

bool PlayerTest::UseSkin(const std::string& folder) {
    skin_ = Skin();
    if (!skin_.Load(folder)) return false;
    int lineHeight = 0;
    // Only the line height is wanted; the small mask itself is dropped. A height of 0 makes the
    // function return false.
    TextMask(u"\u963F", skin_.Attr("File", "Font"), std::atoi(skin_.Attr("File", "FontSize").c_str()), 8, 8,
             &lineHeight);
    rowPitch_ = lineHeight + 2 + 2;
    return lineHeight > 0;
}

void PlayerTest::TearDown() {
    // When SetUp fails before the folder is made, dir_ is empty and neither branch runs.
    if (!HasFailure() && !dir_.empty())
        std::filesystem::remove_all(dir_);
    else if (!dir_.empty())
        std::fprintf(stderr, "kept %s\n", dir_.c_str());
}

int PlayerTest::CX(const std::string& name) const {
    const Rect r = skin_.RectOf(name);
    return (r.left + r.right) / 2;
}

int PlayerTest::CY(const std::string& name) const {
    const Rect r = skin_.RectOf(name);
    return (r.top + r.bottom) / 2;
}

int PlayerTest::RowY(const std::string& name, int k) const {
    return skin_.RectOf(name).top + k * rowPitch_ + rowPitch_ / 2;
}

int PlayerTest::SliderX(const std::string& name, int pos, int min, int max) const {
    const Rect r = skin_.RectOf(name);
    const Ref bar = skin_.RefOf(name, "BarImage");
    const int bw = bar.right - bar.left;
    const int barLeft = (r.Width() - bw) / 2;
    // The smallest offset that maps to pos, plus a pixel of margin when it stays on pos.
    for (int dx = 0; dx <= bw; ++dx) {
        // With a bar 100 wide and a range of 0 to 10, position 6 starts at offset 60, and 61 still
        // gives 6, so 61 is used. The bar must not have zero width.
        if (min + dx * (max - min) / bw == pos) {
            const int next = dx + 1;
            const bool roomy = next <= bw && min + next * (max - min) / bw == pos;
            return r.left + barLeft + (roomy ? next : dx);
        }
    }
    // Reached when no pixel maps to pos, as can happen if the range is larger than the bar is
    // wide.
    return r.left + barLeft + bw;
}

int PlayerTest::ModeX(int mode) const {
    const Rect r = skin_.RectOf("PlayMode");
    const Ref hot = skin_.RefOf("PlayMode", "HotImage");
    // The picture holds five buttons side by side; with 30 pixels each, mode 2 is tapped at 75
    // from the left edge.
    const int bw = (hot.right - hot.left) / 5;
    return r.left + mode * bw + bw / 2;
}

Image PlayerTest::Screen(const std::string& name) const {
    Image image;
    EXPECT_TRUE(LoadPng(Out(name), &image)) << "no screenshot " << Out(name);
    // The failure is already recorded; the background stands in so that later comparisons have
    // pixels to read.
    if (image.px.empty()) image = skin_.Background();
    return image;
}

Wav PlayerTest::Played(const RunOptions& options) const {
    Wav wav;
    const RunResult run = RunPlayer(options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.stderrText, "");
    EXPECT_TRUE(ReadWav(options.wav, &wav)) << "no WAV at " << options.wav;
    return wav;
}

RunOptions PlayerTest::Options(const std::string& card, const std::string& script, int speed) const {
    RunOptions o;
    o.card = card;
    o.script = script;
    o.audioSpeed = speed;
    o.wav = Out("played.wav");
    o.workDir = dir_;
    return o;
}

void PlayerTest::ExpectTimeFrozenWhileHiddenThenBack() const {
    const Rect led = skin_.RectOf("DigitalLed");
    const Image h1 = Screen("hidden1.png"), h2 = Screen("hidden2.png"), back = Screen("back.png");
    EXPECT_EQ(skin_.Mismatches(h2, led, h1), 0) << "drawn while minimized";
    EXPECT_GT(skin_.Mismatches(back, led, h2), 0) << "the window did not come back";
}

int PlayerTest::LabelTextMismatch(const Image& screen, const std::string& label,
                                  const std::u16string& text) const {
    const Rect r = skin_.RectOf(label);
    const int size = std::atoi(skin_.Attr(label, "FontSize").c_str());
    const std::vector<uint8_t> expected =
        TextMask(text, skin_.Attr(label, "Font"), size, r.Width(), r.Height());
    // A text that renders to nothing would match a label that shows nothing, so at least one pixel
    // is required.
    int glyphPixels = 0;
    for (uint8_t b : expected) glyphPixels += b;
    EXPECT_GT(glyphPixels, 0) << "the text renders no pixels";
    return MaskDifference(expected, ColourMask(screen, r, Rgb565(skin_.Attr(label, "Color"))));
}

}  // namespace e2e
