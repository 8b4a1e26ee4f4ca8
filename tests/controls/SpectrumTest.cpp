// The spectrum through the real application: bar and peak heights frame by frame, read
// back from the pixels, level clamping, freezing, and absurd band counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/controls/ControlSkin.h"

namespace {

// Gradient stops with red and blue 0, so bar pixels never look like the background.
constexpr char kColors[] =
    "TopColor=\"#00FC00\" MiddleColor=\"#008000\" BottomColor=\"#004000\" PeakColor=\"#FFFFFF\"";

// The host: hands over its levels from the data source and counts the calls.
struct Feed {
    std::vector<int> levels;
    int calls = 0;
    static int Source(void* context, CControl* control) {
        auto* feed = static_cast<Feed*>(context);
        ++feed->calls;
        static_cast<ISpectrum*>(control)->SetBandValues(feed->levels.data());
        return 0;
    }
};

struct Column {
    int bar = 0;    // gradient pixels above the bottom
    int peak = -1;  // the marker's lower edge above the bottom; -1 when there is none
};

class SpectrumTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string common =
            std::string(" BandWidth=\"10\" ColumnWidth=\"8\" PeakHeight=\"2\" ") + kColors;
        skin_ = new ControlSkin(
            "spectrum",
            "<Spectrum Name=\"Bars\" Rect=\"10,20,50,120\" BandCount=\"2\"" + common + "/>\n" +
                "<Spectrum Name=\"Idle\" Rect=\"60,20,100,120\" BandCount=\"2\"" + common + "/>\n" +
                "<Spectrum Name=\"Wide\" Rect=\"110,20,150,120\" BandCount=\"5\"" + common + "/>\n" +
                "<Spectrum Name=\"Zero\" Rect=\"160,20,200,120\" BandCount=\"0\"" + common + "/>\n" +
                "<Spectrum Name=\"Low\" Rect=\"60,130,100,145\" BandCount=\"2\"" + common + "/>\n" +
                "<Spectrum Name=\"Negative\" Rect=\"160,130,200,230\" BandCount=\"-4\"" + common + "/>\n" +
                "<Spectrum Name=\"Huge\" Rect=\"210,20,310,120\" BandCount=\"100000\" BandWidth=\"1\" "
                "ColumnWidth=\"1\" PeakHeight=\"1\" " +
                kColors + "/>\n");
    }
    static void TearDownTestSuite() { delete skin_; }
    void SetUp() override {
        ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
        skin_->App()->SetEventHandler(&feed_, nullptr);
    }

    // Classifies the pixels of one column of a drawn frame, from the bottom up.
    static Column Measure(int x, int top, int bottom) {
        Column column;
        for (int y = bottom - 1; y >= top; --y) {
            const uint16_t v = skin_->At(x, y);
            if (v == skin::kWhite) {
                if (column.peak < 0) column.peak = bottom - 1 - y;  // the marker's lowest row
                continue;
            }
            const bool gradient = (v >> 11) == 0 && (v & 0x1F) == 0 && v != 0;
            if (gradient) {
                ++column.bar;
            } else {
                EXPECT_EQ(v, skin::BackgroundAt(x, y)) << "x " << x << " y " << y;
            }
        }
        return column;
    }

    static ControlSkin* skin_;
    Feed feed_;
};
ControlSkin* SpectrumTest::skin_ = nullptr;

// One frame at 100 (and 150), then zeros (and -20): H = 100, fall step 5. The bar sinks
// 5 pixels per frame; the marker is held for 10 frames, then falls by 1 pixel a frame
// for four frames, 2 for the next four, then 3 and so on, never below the bar.
TEST_F(SpectrumTest, BarsSinkAndPeaksHoldThenAccelerate) {
    auto* spectrum = skin_->Find<ISpectrum>(u"Bars");
    EXPECT_EQ(spectrum->GetBandCount(), 2);
    spectrum->SetDataSource(&Feed::Source);
    int expectedPeak = 100;
    int drop = 0;
    for (int frame = 0; frame < 45; ++frame) {
        SCOPED_TRACE(frame);
        feed_.levels = frame == 0 ? std::vector<int>{100, 150} : std::vector<int>{0, -20};
        ASSERT_TRUE(skin_->DrawFrame(spectrum, {10, 20, 50, 120}));
        EXPECT_EQ(feed_.calls, frame + 1);
        const int expectedBar = std::max(0, 100 - 5 * frame);
        if (frame >= 10) {
            expectedPeak = std::max(expectedBar, expectedPeak - (drop / 4 + 1));
            ++drop;
        }
        expectedPeak = std::max(expectedPeak, 0);
        for (int band = 0; band < 2; ++band) {
            const Column column = Measure(10 + 10 * band + 4, 20, 120);
            EXPECT_EQ(column.bar, expectedBar) << "band " << band;
            // A marker at 100 (or 99) has rows above the control: the cut marker is not seen.
            if (expectedPeak <= 98) {
                EXPECT_EQ(column.peak, expectedPeak) << "band " << band;
            }
        }
        // Between the bars and right of them, only the background.
        EXPECT_EQ(skin_->At(10 + 8, 119), skin::BackgroundAt(18, 119));
        EXPECT_EQ(skin_->At(10 + 28, 119), skin::BackgroundAt(38, 119));
    }
    EXPECT_EQ(expectedPeak, 0);
    // At rest every marker sits on the bottom edge.
    const Column rest = Measure(14, 20, 120);
    EXPECT_EQ(rest.bar, 0);
    EXPECT_EQ(rest.peak, 0);
    EXPECT_EQ(skin_->At(14, 118), skin::kWhite);
    EXPECT_EQ(skin_->At(14, 117), skin::BackgroundAt(14, 117));
    Clipper* clipper = nullptr;
    EXPECT_EQ(skin_->Frame()->GetClipper(&clipper), DDERR_NOCLIPPERATTACHED);
}

// 15 pixels high: the fall step is still 1, and at this odd height the gradient reaches
// the bottom row.
TEST_F(SpectrumTest, LowOddHeightBarsFallAndAreFilledToTheBottom) {
    auto* low = skin_->Find<ISpectrum>(u"Low");
    low->SetDataSource(&Feed::Source);
    for (int frame = 0; frame < 18; ++frame) {
        SCOPED_TRACE(frame);
        feed_.levels = frame == 0 ? std::vector<int>{100, 60} : std::vector<int>{0, 0};
        ASSERT_TRUE(skin_->DrawFrame(low, {60, 130, 100, 145}));
        EXPECT_EQ(Measure(64, 130, 145).bar, std::max(0, 15 - frame));
        EXPECT_EQ(Measure(74, 130, 145).bar, std::max(0, 9 - frame));
    }
}

TEST_F(SpectrumTest, FrozenStopsDrawingAndAsking) {
    auto* spectrum = skin_->Find<ISpectrum>(u"Bars");
    spectrum->SetDataSource(&Feed::Source);
    feed_.levels = {50, 50};
    ASSERT_TRUE(skin_->DrawFrame(spectrum, {10, 20, 50, 120}));
    EXPECT_TRUE(skin_->DrawFrame(spectrum, {10, 20, 50, 120}));  // animated: every frame
    spectrum->SetFrozen(1);
    EXPECT_FALSE(skin_->DrawFrame(spectrum, {10, 20, 50, 120}));
    EXPECT_FALSE(skin_->DrawFrame(spectrum, {10, 20, 50, 120}));
    EXPECT_EQ(feed_.calls, 2);
    spectrum->SetFrozen(0);
    EXPECT_TRUE(skin_->DrawFrame(spectrum, {10, 20, 50, 120}));
    spectrum->SetFrozen(1);
    spectrum->Invalidate();  // also resumes
    EXPECT_TRUE(skin_->DrawFrame(spectrum, {10, 20, 50, 120}));
    EXPECT_EQ(feed_.calls, 4);
}

TEST_F(SpectrumTest, WithoutLevelsNothingIsDrawn) {
    auto* idle = skin_->Find<ISpectrum>(u"Idle");
    EXPECT_FALSE(skin_->DrawFrame(idle, {60, 20, 100, 120}));
    idle->SetDataSource(&Feed::Source);  // a source that never hands levels over
    idle->SetBandValues(nullptr);
    feed_.levels.clear();
    EXPECT_FALSE(skin_->DrawFrame(idle, {60, 20, 100, 120}));
    EXPECT_EQ(feed_.calls, 1);
}

TEST_F(SpectrumTest, BandsOutsideTheControlAreCut) {
    auto* wide = skin_->Find<ISpectrum>(u"Wide");
    std::vector<int> levels(5, 100);
    wide->SetBandValues(levels.data());
    ASSERT_TRUE(skin_->DrawFrame(wide, {110, 20, 150, 120}));
    EXPECT_EQ(Measure(110 + 34, 20, 120).bar, 100);
    for (int x = 150; x < 160; ++x) EXPECT_EQ(skin_->At(x, 100), skin::kSentinel);
}

TEST_F(SpectrumTest, AbsurdBandCountsStayBounded) {
    auto* zero = skin_->Find<ISpectrum>(u"Zero");
    auto* negative = skin_->Find<ISpectrum>(u"Negative");
    EXPECT_EQ(zero->GetBandCount(), 0);
    EXPECT_EQ(negative->GetBandCount(), 0);
    int none = 0;
    zero->SetBandValues(&none);
    ASSERT_TRUE(skin_->DrawFrame(zero, {160, 20, 200, 120}));
    for (int y = 20; y < 120; ++y) EXPECT_EQ(skin_->At(180, y), skin::BackgroundAt(180, y));

    auto* huge = skin_->Find<ISpectrum>(u"Huge");
    ASSERT_EQ(huge->GetBandCount(), 65536);
    std::vector<int> levels(65536, 100);
    huge->SetBandValues(levels.data());
    ASSERT_TRUE(skin_->DrawFrame(huge, {210, 20, 310, 120}));
    EXPECT_EQ(Measure(250, 20, 120).bar, 100);
    EXPECT_EQ(skin_->At(310, 60), skin::kSentinel);
}

}  // namespace
