// The slider through the real application: pointer-to-position mapping with clamping,
// the held state that ignores SetPos, the order of the handlers, and the pictures.
#include <gtest/gtest.h>

#include "tests/controls/ControlSkin.h"

namespace {

// Each value is an image number and a left, top, right, bottom rectangle in it, so the bar and
// fill are 136 x 6 and both thumbs 8 x 12. The expected pixels below rest on these sizes.
constexpr char kParts[] =
    "BarImage=\"2,0,0,136,6\" FillImage=\"2,0,6,136,12\" ThumbImage=\"2,0,12,8,24\" "
    "ThumbImage2=\"2,8,12,16,24\"";

// One skin serves the whole suite, so a slider's range, position and held state carry over from
// test to test. Each test therefore sets the ranges it depends on and releases any press it makes.
class HSliderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Volume is exactly as wide as the bar. Padded is 156 wide, which leaves 10 pixels on each
        // side of the centred bar. ThumbOnly and Bare have no bar to measure a position against.
        skin_ = new ControlSkin(
            "hslider",
            std::string("<HSlider Name=\"Volume\" Rect=\"10,100,146,112\" ") + kParts + "/>\n" +
                "<HSlider Name=\"Padded\" Rect=\"10,130,166,142\" " + kParts + "/>\n" +
                "<HSlider Name=\"ThumbOnly\" Rect=\"10,150,110,162\" ThumbImage=\"2,0,12,8,24\"/>\n" +
                "<HSlider Name=\"Bare\" Rect=\"10,170,110,182\"/>\n");
    }
    static void TearDownTestSuite() { delete skin_; }
    void SetUp() override {
        ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
        // The log belongs to the fixture object, which is new for each test, so the shared skin
        // has to be pointed at the current one.
        skin_->Log(&log_);
    }
    IHSlider* Slider(const char16_t* name) {
        auto* slider = skin_->Find<IHSlider>(name);
        slider->SetTrackHandler(&EventLog::Track);
        slider->SetChangeHandler(&EventLog::Change);
        return slider;
    }
    static ControlSkin* skin_;
    EventLog log_;
};
ControlSkin* HSliderTest::skin_ = nullptr;

TEST_F(HSliderTest, PointerPositionMapsOntoTheRangeAndIsClamped) {
    IHSlider* volume = Slider(u"Volume");
    IHSlider* padded = Slider(u"Padded");
    volume->SetRange(0, 68);
    padded->SetRange(-100, 100);
    // The offset into the bar is scaled by the range and rounded down: x 11 gives 1 * 68 / 136 =
    // 0, x 12 gives 1. For Padded, x 88 is 68 pixels into the bar, so -100 + 68 * 200 / 136 = 0.
    struct Case {
        IHSlider* slider;
        int x;
        int pos;
    } cases[] = {
        {volume, 78, 34},  // 68 pixels into a bar of 136
        {volume, 10, 0},    {volume, 11, 0},    {volume, 12, 1},    {volume, 5, 0},  // left of the bar
        {volume, 146, 68},  {volume, 300, 68},  // at and right of the bar's end
        {padded, 20, -100},                     // the bar starts 10 pixels into the control
        {padded, 88, 0},    {padded, 156, 100}, {padded, 19, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        log_.events.clear();
        // The y of 500 lies far below both sliders: the vertical position plays no part in the
        // mapping.
        EXPECT_EQ(ControlSkin::Mouse(c.slider, WM_LBUTTONDOWN, c.x, 500), 1);
        EXPECT_EQ(c.slider->GetPos(), c.pos);
        EXPECT_EQ(log_.events, std::vector<std::string>{"track"});
        EXPECT_EQ(ControlSkin::Mouse(c.slider, WM_LBUTTONUP, c.x, 500), 1);
        EXPECT_EQ(c.slider->GetPos(), c.pos);
        // The release reports a track of its own before the change, even though the pointer has
        // not moved.
        EXPECT_EQ(log_.events, (std::vector<std::string>{"track", "track", "change"}));
    }
}

TEST_F(HSliderTest, DragFollowsThePointerAndChangesOnceAfterTheLastTrack) {
    IHSlider* volume = Slider(u"Volume");
    // With a range as long as the bar, one pixel is one position, so x 60 gives 60 - 10 = 50.
    volume->SetRange(0, 136);
    EXPECT_EQ(ControlSkin::Mouse(volume, WM_MOUSEMOVE, 50, 105), 1);  // not held: nothing
    EXPECT_TRUE(log_.events.empty());
    ControlSkin::Mouse(volume, WM_LBUTTONDOWN, 20, 105);
    ControlSkin::Mouse(volume, WM_MOUSEMOVE, 60, 105);
    EXPECT_EQ(volume->GetPos(), 50);
    ControlSkin::Mouse(volume, WM_MOUSEMOVE, 400, 900);  // far outside: still followed
    EXPECT_EQ(volume->GetPos(), 136);
    // The release also moves the slider: the final position comes from its x, 30 - 10 = 20, not
    // from the last move.
    ControlSkin::Mouse(volume, WM_LBUTTONUP, 30, 900);
    EXPECT_EQ(volume->GetPos(), 20);
    EXPECT_EQ(log_.events, (std::vector<std::string>{"track", "track", "track", "track", "change"}));
    EXPECT_EQ(ControlSkin::Mouse(volume, WM_LBUTTONDBLCLK, 30, 105), 0);

    volume->SetEnabled(0);
    EXPECT_EQ(ControlSkin::Mouse(volume, WM_LBUTTONDOWN, 30, 105), 0);
    volume->SetEnabled(1);
    // Still the four tracks of the drag: neither the double click nor the press on the disabled
    // slider added one.
    EXPECT_EQ(log_.Count("track"), 4);
}

TEST_F(HSliderTest, SetPosClampsAndWaitsWhileHeld) {
    IHSlider* volume = Slider(u"Volume");
    volume->SetRange(0, 100);
    volume->SetPos(200);
    EXPECT_EQ(volume->GetPos(), 100);
    volume->SetPos(-5);
    EXPECT_EQ(volume->GetPos(), 0);

    ControlSkin::Mouse(volume, WM_LBUTTONDOWN, 78, 105);  // 50
    // Ignored while the button is down, so the pointer's position stays.
    volume->SetPos(10);
    EXPECT_EQ(volume->GetPos(), 50);
    ControlSkin::Mouse(volume, WM_LBUTTONUP, 78, 105);
    volume->SetPos(10);
    EXPECT_EQ(volume->GetPos(), 10);

    // The range is stored as given; the position waits for the next SetPos or drag.
    volume->SetPos(50);
    volume->SetRange(0, 10);
    int low = -1, high = -1;
    volume->GetRange(&low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 10);
    EXPECT_EQ(volume->GetPos(), 50);
    // Drawn meanwhile, the fill stops at the bar's end and the thumb sits there.
    ASSERT_TRUE(skin_->DrawFrame(volume, {10, 100, 146, 112}));
    // Position 50 in a range of 0 to 10 would fill five bars. Held at the bar's end, 136, the
    // 8-pixel thumb starts at 132. Row 1 lies above the bar, so the background shows right up to
    // the thumb.
    EXPECT_EQ(skin_->At(10 + 131, 101), skin::BackgroundAt(141, 101));
    EXPECT_EQ(skin_->At(10 + 132, 101), skin::kThumb);
    EXPECT_EQ(skin_->At(10 + 135, 101), skin::kThumb);  // cut at the control's edge
    EXPECT_EQ(skin_->At(10 + 136, 101), skin::kSentinel);
    EXPECT_EQ(skin_->At(10 + 100, 105), skin::kFill);
}

TEST_F(HSliderTest, PicturesShowBarFillAndThumbOfTheState) {
    IHSlider* volume = Slider(u"Volume");
    volume->SetRange(0, 68);
    volume->SetPos(34);
    ASSERT_TRUE(skin_->DrawFrame(volume, {10, 100, 146, 112}));
    // Expected colours of one row at position 34 of 68: the fill covers 136 / 2 = 68 pixels, the
    // bar's 6 rows are centred in 12 (rows 3 to 8), and the thumb spans 68 - 4 to 68 + 3. The
    // thumb is tested last because it covers the other two.
    auto expectRow = [&](int y, uint16_t thumb) {
        for (int x = 0; x < 136; ++x) {
            uint16_t expected = skin::BackgroundAt(10 + x, 100 + y);
            if (y >= 3 && y < 9) expected = x < 68 ? skin::kFill : skin::kBar;
            if (x >= 64 && x < 72) expected = thumb;
            ASSERT_EQ(skin_->At(10 + x, 100 + y), expected) << "x " << x << " y " << y;
        }
    };
    for (int y = 0; y < 12; ++y) expectRow(y, skin::kThumb);
    EXPECT_FALSE(skin_->DrawFrame(volume, {10, 100, 146, 112}));  // nothing changed

    // Pressing at x 78 maps to 34 again, so the thumb's picture is the one thing that differs from
    // the previous frame.
    ControlSkin::Mouse(volume, WM_LBUTTONDOWN, 78, 105);
    ASSERT_TRUE(skin_->DrawFrame(volume, {10, 100, 146, 112}));
    for (int y = 0; y < 12; ++y) expectRow(y, skin::kThumb2);
    // Without this release the shared slider would stay held and ignore SetPos in a later test.
    ControlSkin::Mouse(volume, WM_LBUTTONUP, 78, 105);
}

// An empty range or a slider without bar pictures has nothing to divide by: every
// position maps to the lower end and nothing is filled.
TEST_F(HSliderTest, DegenerateRangesAndBarsStayDefined) {
    IHSlider* volume = Slider(u"Volume");
    volume->SetRange(5, 5);
    ControlSkin::Mouse(volume, WM_LBUTTONDOWN, 100, 105);
    EXPECT_EQ(volume->GetPos(), 5);
    ControlSkin::Mouse(volume, WM_LBUTTONUP, 100, 105);
    ASSERT_TRUE(skin_->DrawFrame(volume, {10, 100, 146, 112}));
    EXPECT_EQ(skin_->At(10 + 20, 105), skin::kBar);
    // The thumb's left half falls outside the control, so its visible part begins at the first
    // column.
    EXPECT_EQ(skin_->At(10, 101), skin::kThumb);  // centred on the bar's start

    volume->SetRange(10, 0);  // the wrong way round
    for (int x : {0, 10, 78, 146, 400}) {
        ControlSkin::Mouse(volume, WM_LBUTTONDOWN, x, 105);
        ControlSkin::Mouse(volume, WM_LBUTTONUP, x, 105);
        // Either end is accepted for a reversed range; what matters is that no position outside
        // the two appears and that drawing still works.
        EXPECT_TRUE(volume->GetPos() == 0 || volume->GetPos() == 10) << volume->GetPos();
        EXPECT_TRUE(skin_->DrawFrame(volume, {10, 100, 146, 112}));
    }

    IHSlider* thumbOnly = Slider(u"ThumbOnly");
    thumbOnly->SetRange(0, 100);
    // Close to the right edge, yet the position stays at the lower end because there is no bar
    // width to scale by.
    ControlSkin::Mouse(thumbOnly, WM_LBUTTONDOWN, 105, 155);
    EXPECT_EQ(thumbOnly->GetPos(), 0);
    ControlSkin::Mouse(thumbOnly, WM_LBUTTONUP, 105, 155);
    ASSERT_TRUE(skin_->DrawFrame(thumbOnly, {10, 150, 110, 162}));
    // A bar of no width is centred at 50 in the 100-pixel control, and the thumb is centred on
    // that point, so its first column is 50 - 4 = 46.
    EXPECT_EQ(skin_->At(10 + 50 - 4, 155), skin::kThumb);
    EXPECT_EQ(skin_->At(10 + 50 - 5, 155), skin::BackgroundAt(55, 155));

    IHSlider* bare = Slider(u"Bare");
    ControlSkin::Mouse(bare, WM_LBUTTONDOWN, 50, 175);
    ControlSkin::Mouse(bare, WM_LBUTTONUP, 50, 175);
    EXPECT_EQ(bare->GetPos(), 0);
    ASSERT_TRUE(skin_->DrawFrame(bare, {10, 170, 110, 182}));
    for (int x = 10; x < 110; ++x) EXPECT_EQ(skin_->At(x, 176), skin::BackgroundAt(x, 176));
}

}  // namespace
