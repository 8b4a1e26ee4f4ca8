// The LED display through the real application: glyph indexes and their placement for
// each alignment, read back from the pixels of a drawn frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/controls/ControlSkin.h"

namespace {

struct LedCase {
    const char* name;
    const char* attributes;  // Rect and alignment
    const char16_t* text;
    int left, top, width, height;  // the control's rectangle
    int startX, startY;            // expected placement of the first glyph, control-relative
    const char* glyphs;            // expected glyph per cell (a-b for 10, 11), '.' = skipped
};

// Strip "1,0,0,120,10": glyphs of 10 x 10. Rectangles stacked down the window.
const LedCase kCases[] = {
    {"Time", "Rect=\"10,10,110,20\"", u"12:05", 10, 10, 100, 10, 0, 0, "12a05"},
    {"Space", "Rect=\"10,25,110,35\"", u"1 5", 10, 25, 100, 10, 0, 0, "105"},
    {"Letters", "Rect=\"10,40,110,50\"", u"x-:", 10, 40, 100, 10, 0, 0, "0ba"},
    {"Centre", "Rect=\"10,55,110,65\" Align=\"Center\"", u"12:05", 10, 55, 100, 10, 25, 0, "12a05"},
    {"Right", "Rect=\"10,70,110,80\" Align=\"Right\"", u"12:05", 10, 70, 100, 10, 50, 0, "12a05"},
    {"Bottom", "Rect=\"10,85,110,115\" VAlign=\"Bottom\"", u"42", 10, 85, 100, 30, 0, 20, "42"},
    {"Middle", "Rect=\"10,120,110,145\" VAlign=\"Middle\"", u"42", 10, 120, 100, 25, 0, 7, "42"},
    {"LowerCase", "Rect=\"10,150,110,160\" Align=\"center\"", u"7", 10, 150, 100, 10, 0, 0, "7"},
    // Wider than the display: never a wrapped offset, and a glyph cut by an edge shows
    // its part inside the display.
    {"WideRight", "Rect=\"120,10,150,20\" Align=\"Right\"", u"12:05", 120, 10, 30, 10, -20, 0, "12a05"},
    {"WideCentre", "Rect=\"120,25,150,35\" Align=\"Center\"", u"12:05", 120, 25, 30, 10, -10, 0, "12a05"},
    {"WideLeft", "Rect=\"120,40,145,50\"", u"12:05", 120, 40, 25, 10, 0, 0, "12a05"},
    {"Overflow2", "Rect=\"160,10,208,20\" Align=\"Center\"", u"12:05", 160, 10, 48, 10, -1, 0, "12a05"},
    {"Low", "Rect=\"160,25,210,31\" VAlign=\"Bottom\"", u"42", 160, 25, 50, 6, 0, -4, "42"},
};

int GlyphOf(char c) {
    return c == 'a' ? 10 : c == 'b' ? 11 : c - '0';
}

std::string Elements() {
    std::string xml;
    for (const LedCase& c : kCases) {
        xml += "<DigitalLed Name=\"" + std::string(c.name) + "\" DigitalImage=\"1,0,0,120,10\" " +
               c.attributes + "/>\n";
    }
    // The strip is 125 wide here: every glyph is still 10 wide, the last 5 columns unused.
    xml += "<DigitalLed Name=\"Strip125\" DigitalImage=\"1,0,0,125,10\" Rect=\"120,60,250,70\"/>\n";
    xml += "<DigitalLed Name=\"NoStrip\" Rect=\"120,80,250,90\"/>\n";
    return xml;
}

class DigitalLedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { skin_ = new ControlSkin("digitalled", Elements()); }
    static void TearDownTestSuite() { delete skin_; }
    static ControlSkin* skin_;
};
ControlSkin* DigitalLedTest::skin_ = nullptr;

TEST_F(DigitalLedTest, GlyphsAndPlacementFollowTheTextAndAlignment) {
    ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
    for (const LedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* led = skin_->Find<IDigitalLed>(std::u16string(c.name, c.name + strlen(c.name)).c_str());
        ASSERT_NE(led, nullptr);
        led->SetText(c.text);
        EXPECT_EQ(std::u16string(led->GetText()), c.text);
        ASSERT_TRUE(skin_->DrawFrame(led, {c.left, c.top, c.left + c.width, c.top + c.height}));

        // Every column and row of the control: a glyph's colour inside a drawn cell, the
        // background everywhere else.
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                uint16_t expected = skin::BackgroundAt(c.left + x, c.top + y);
                const int cellX = x - c.startX;
                const int cellY = y - c.startY;
                if (cellX >= 0 && cellY >= 0 && cellY < 10 && cellX / 10 < int(strlen(c.glyphs))) {
                    const char g = c.glyphs[cellX / 10];
                    if (g != '.') expected = skin::Glyph(GlyphOf(g));
                }
                ASSERT_EQ(skin_->At(c.left + x, c.top + y), expected) << "x " << x << " y " << y;
            }
        }
        // Nothing outside the control.
        EXPECT_EQ(skin_->At(c.left - 1, c.top), skin::kSentinel);
        EXPECT_EQ(skin_->At(c.left + c.width, c.top), skin::kSentinel);
    }
}

TEST_F(DigitalLedTest, StripRemainderIsNeverShown) {
    ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
    auto* led = skin_->Find<IDigitalLed>(u"Strip125");
    led->SetText(u"-9");
    ASSERT_TRUE(skin_->DrawFrame(led, {120, 60, 250, 70}));
    for (int x = 0; x < 10; ++x) EXPECT_EQ(skin_->At(120 + x, 65), skin::Glyph(11));
    for (int x = 10; x < 20; ++x) EXPECT_EQ(skin_->At(120 + x, 65), skin::Glyph(9));
    for (int x = 20; x < 130; ++x) EXPECT_EQ(skin_->At(120 + x, 65), skin::BackgroundAt(120 + x, 65));
}

TEST_F(DigitalLedTest, EmptyTextAndMissingStripDrawOnlyTheBackground) {
    ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
    auto* led = skin_->Find<IDigitalLed>(u"Time");
    led->SetText(u"");
    ASSERT_TRUE(skin_->DrawFrame(led, {10, 10, 110, 20}));
    for (int x = 10; x < 110; ++x) EXPECT_EQ(skin_->At(x, 15), skin::BackgroundAt(x, 15));
    led->SetText(nullptr);
    EXPECT_EQ(std::u16string(led->GetText()), u"");

    auto* bare = skin_->Find<IDigitalLed>(u"NoStrip");
    bare->SetText(u"88:88");
    ASSERT_TRUE(skin_->DrawFrame(bare, {120, 80, 250, 90}));
    for (int x = 120; x < 250; ++x) EXPECT_EQ(skin_->At(x, 85), skin::BackgroundAt(x, 85));
}

TEST_F(DigitalLedTest, DrawsOnlyWhenChangedAndClicksOnRelease) {
    ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
    auto* led = skin_->Find<IDigitalLed>(u"Time");
    led->SetText(u"00:00");
    EXPECT_TRUE(skin_->DrawFrame(led, {10, 10, 110, 20}));
    EXPECT_FALSE(skin_->DrawFrame(led, {10, 10, 110, 20}));
    led->SetText(u"00:00");  // the same text still redraws
    EXPECT_TRUE(skin_->DrawFrame(led, {10, 10, 110, 20}));

    EventLog log;
    skin_->Log(&log);
    led->SetClickHandler(&EventLog::Click);
    EXPECT_EQ(ControlSkin::Mouse(led, WM_LBUTTONDOWN, 20, 15), 0);
    EXPECT_EQ(ControlSkin::Mouse(led, WM_LBUTTONUP, 400, 300), 1);
    EXPECT_EQ(log.events, std::vector<std::string>{"click"});
    led->SetEnabled(0);
    EXPECT_EQ(ControlSkin::Mouse(led, WM_LBUTTONUP, 20, 15), 0);
    led->SetEnabled(1);
    EXPECT_EQ(log.Count("click"), 1);
}

}  // namespace
