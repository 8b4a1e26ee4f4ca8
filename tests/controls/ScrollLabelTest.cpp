// The ticker through the real application: the pause, the roll, the wrap to the first
// line and speed 0, with the shown window located by matching pixels against a ticker
// tall enough to show the whole rendered text at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/controls/ControlSkin.h"

namespace {

constexpr uint16_t kYellow = Rgb565(255, 255, 0);
constexpr int kWidth = 120;
const char16_t kText[] = u"AXA\r\nMWV\r\nO=O";

using Mask = std::vector<std::vector<bool>>;  // rows of text pixels

class ScrollLabelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        lh_ = MeasureLineHeight(12);
        for (int speed : {5, 4, 3, 7}) {
            if (lh_ % speed != 0) {
                oddSpeed_ = speed;
                break;
            }
        }
        const auto ticker = [](const std::string& name, int top, int height, int speed, int interval) {
            return "<ScrollLabel Name=\"" + name + "\" Rect=\"10," + std::to_string(top) + "," +
                   std::to_string(10 + kWidth) + "," + std::to_string(top + height) + "\" Interval=\"" +
                   std::to_string(interval) + "\" Speed=\"" + std::to_string(speed) +
                   "\" Color=\"#FFFF00\" FontSize=\"12\"/>\n";
        };
        // The reference shows the three lines and the repeated first line at once.
        skin_ = new ControlSkin(
            "scrolllabel", ticker("Reference", 100, 4 * lh_ + 8, 0, 0) + ticker("Ticker", 10, lh_, lh_, 2) +
                               ticker("Odd", 40, lh_, oddSpeed_, 1) + ticker("Still", 70, lh_, 0, 0) +
                               ticker("Backwards", 10, lh_, -3, 0) + ticker("Tall", 10, 200, 3, 0) +
                               "<ScrollLabel Name=\"Bare\" Rect=\"150,10,300,30\"/>\n");
    }
    static void TearDownTestSuite() { delete skin_; }
    void SetUp() override {
        ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
        ASSERT_GT(lh_, 4);
        skin_->Log(&log_);
    }
    static IScrollLabel* Ticker(const char16_t* name) { return skin_->Find<IScrollLabel>(name); }
    static Mask Read(int top, int rows) {
        Mask mask(rows, std::vector<bool>(kWidth));
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < kWidth; ++x) mask[y][x] = skin_->At(10 + x, top + y) == kYellow;
        }
        return mask;
    }
    // The rendered text of kText: three lines and the first line again.
    static Mask Reference() {
        IScrollLabel* reference = Ticker(u"Reference");
        reference->SetText(kText);
        EXPECT_TRUE(skin_->DrawFrame(reference, *reference->GetRect()));
        return Read(100, 4 * lh_);
    }
    // The offset into the rendered text that a window of rows rows shows; -1 for none.
    static int OffsetOf(const Mask& window, const Mask& reference) {
        for (int offset = 0; offset + int(window.size()) <= int(reference.size()); ++offset) {
            bool same = true;
            for (size_t y = 0; same && y < window.size(); ++y) same = window[y] == reference[offset + y];
            if (same) return offset;
        }
        return -1;
    }
    // The ticker's offset on each of n frames (the picture on the screen: a frame that
    // draws nothing leaves the last one).
    static std::vector<int> Offsets(IScrollLabel* ticker, int n, const Mask& reference) {
        std::vector<int> offsets;
        const RECT r = *ticker->GetRect();
        int shown = -2;
        for (int i = 0; i < n; ++i) {
            if (skin_->DrawFrame(ticker, r)) shown = OffsetOf(Read(r.top, r.bottom - r.top), reference);
            offsets.push_back(shown);
        }
        return offsets;
    }

    static ControlSkin* skin_;
    static int lh_;
    static int oddSpeed_;  // a speed that does not divide the line height
    EventLog log_;
};
ControlSkin* ScrollLabelTest::skin_ = nullptr;
int ScrollLabelTest::lh_ = 0;
int ScrollLabelTest::oddSpeed_ = 0;

TEST_F(ScrollLabelTest, PausesRollsOneLineAndWrapsToTheFirst) {
    const Mask reference = Reference();
    // Each line differs, and the last rendered line repeats the first.
    ASSERT_NE(Mask(reference.begin(), reference.begin() + lh_),
              Mask(reference.begin() + lh_, reference.begin() + 2 * lh_));
    ASSERT_EQ(Mask(reference.begin(), reference.begin() + lh_),
              Mask(reference.begin() + 3 * lh_, reference.end()));

    IScrollLabel* ticker = Ticker(u"Ticker");  // Interval 2, Speed = one line
    ticker->SetText(kText);
    EXPECT_EQ(std::u16string(ticker->GetText()), kText);
    const int l = lh_;
    // A pause of Interval frames plus the hand-over frames, then one line per roll; after
    // the third line the first comes in from the repeated copy and the text starts over.
    std::vector<int> expected = {0,     0, 0, 0, l, l, l, l, l, 2 * l, 2 * l, 2 * l, 2 * l,
                                 2 * l, 0, 0, 0, 0, 0, l, l, l, l,     l,     2 * l};
    EXPECT_EQ(Offsets(ticker, int(expected.size()), reference), expected);

    // A new text starts again at its first line with a full pause.
    ticker->SetText(kText);
    EXPECT_EQ(Offsets(ticker, 5, reference), (std::vector<int>{0, 0, 0, 0, l}));
}

TEST_F(ScrollLabelTest, SpeedZeroRedrawsInPlaceAndOddSpeedsStayInsideTheText) {
    const Mask reference = Reference();
    IScrollLabel* still = Ticker(u"Still");
    still->SetText(kText);
    int drawn = 0;
    for (int frame = 0; frame < 20; ++frame) {
        if (!skin_->DrawFrame(still, *still->GetRect())) continue;
        ++drawn;
        EXPECT_EQ(OffsetOf(Read(70, lh_), reference), 0) << frame;
    }
    EXPECT_GE(drawn, 17);  // after the hand-over, a redraw on every frame
    // Rolling backwards is not offered: a negative speed stands still.
    IScrollLabel* backwards = Ticker(u"Backwards");
    backwards->SetText(kText);
    for (int offset : Offsets(backwards, 20, reference)) EXPECT_EQ(offset, 0);

    // A speed that does not divide the line height: the last step of every roll is cut
    // short, so each line rests right at the top and every cycle rests where the last did.
    ASSERT_GT(oddSpeed_, 0);
    IScrollLabel* odd = Ticker(u"Odd");
    odd->SetText(kText);
    const std::vector<int> offsets = Offsets(odd, 150, reference);
    std::vector<int> rests;  // each offset shown on two frames or more running
    for (size_t i = 0; i < offsets.size(); ++i) {
        ASSERT_GE(offsets[i], 0) << "frame " << i;
        if (i && offsets[i] > offsets[i - 1]) {
            EXPECT_LE(offsets[i] - offsets[i - 1], oddSpeed_);
        }
        // The second frame of a run of equal offsets.
        if (i && offsets[i] == offsets[i - 1] && (i < 2 || offsets[i - 2] != offsets[i])) {
            rests.push_back(offsets[i]);
        }
    }
    ASSERT_GE(rests.size(), 7u);
    for (size_t i = 0; i < rests.size(); ++i) EXPECT_EQ(rests[i], int(i % 3) * lh_) << "rest " << i;
}

// Taller than the text and its repeated line: the window never reaches below the
// rendered text; what lies below it shows the background.
TEST_F(ScrollLabelTest, TallTickerShowsOnlyTheRenderedText) {
    const Mask reference = Reference();
    const Mask firstLine(reference.begin(), reference.begin() + lh_);
    IScrollLabel* tall = Ticker(u"Tall");
    tall->SetText(u"AXA");
    for (int frame = 0; frame < 60; ++frame) {
        if (!skin_->DrawFrame(tall, *tall->GetRect())) continue;
        // The line repeats every line height, at whatever offset the roll has reached.
        ASSERT_EQ(Read(10, lh_), Read(10 + lh_, lh_)) << frame;
        for (int y = 2 * lh_; y < 200; y += 7) {
            for (int x = 0; x < kWidth; x += 3) {
                ASSERT_EQ(skin_->At(10 + x, 10 + y), skin::BackgroundAt(10 + x, 10 + y)) << frame;
            }
        }
    }
    // The one-line text and its copy: a window of two line heights onto a repeating line.
    skin_->ClearFrame();
    tall->SetText(u"AXA");
    tall->Draw(skin_->Frame());
    EXPECT_EQ(Read(10, lh_), firstLine);
    EXPECT_EQ(Read(10 + lh_, lh_), firstLine);
}

TEST_F(ScrollLabelTest, EmptyAndNarrowTextsAndClicks) {
    IScrollLabel* still = Ticker(u"Still");
    still->SetText(u"");
    ASSERT_TRUE(skin_->DrawFrame(still, *still->GetRect()));
    for (int x = 10; x < 10 + kWidth; ++x) EXPECT_EQ(skin_->At(x, 75), skin::BackgroundAt(x, 75));
    for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(skin_->DrawFrame(still, *still->GetRect()));
    still->SetText(nullptr);
    EXPECT_EQ(std::u16string(still->GetText()), u"");

    // Narrower than the control: the rest shows the background.
    still->SetText(u"I");
    ASSERT_TRUE(skin_->DrawFrame(still, *still->GetRect()));
    for (int y = 70; y < 70 + lh_; ++y) {
        for (int x = 60; x < 10 + kWidth; ++x) EXPECT_EQ(skin_->At(x, y), skin::BackgroundAt(x, y));
    }

    IScrollLabel* bare = Ticker(u"Bare");  // no font size, colour or speed: still safe
    bare->SetText(u"x\r\ny");
    for (int frame = 0; frame < 5; ++frame) skin_->DrawFrame(bare, *bare->GetRect());

    still->SetClickHandler(&EventLog::Click);
    EXPECT_EQ(ControlSkin::Mouse(still, WM_LBUTTONDOWN, 20, 75), 0);
    EXPECT_EQ(ControlSkin::Mouse(still, WM_LBUTTONUP, 500, 500), 1);
    EXPECT_EQ(log_.events, std::vector<std::string>{"click"});
}

}  // namespace
