// The toolbar through the real application: the button under the release, toggling, the
// last clicked button, the pictures, and toolbars without usable buttons.
#include <gtest/gtest.h>

#include "tests/controls/ControlSkin.h"

namespace {

class ToolbarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The hot row starts at x = 20 inside its image; buttons are 200 / 5 = 40 wide.
        const std::string pictures = "NormalImage=\"2,0,30,200,50\" HotImage=\"2,20,50,220,70\"";
        skin_ = new ControlSkin(
            "toolbar",
            "<Toolbar Name=\"PlayMode\" Rect=\"50,100,250,120\" ButtonCount=\"5\" " + pictures + "/>\n" +
                "<Toolbar Name=\"Zero\" Rect=\"50,130,250,150\" ButtonCount=\"0\" " + pictures + "/>\n" +
                "<Toolbar Name=\"Negative\" Rect=\"50,160,250,180\" ButtonCount=\"-3\" " + pictures + "/>\n" +
                "<Toolbar Name=\"Missing\" Rect=\"50,190,250,210\" " + pictures + "/>\n" +
                "<Toolbar Name=\"Huge\" Rect=\"50,215,250,235\" ButtonCount=\"100000\" " + pictures + "/>\n" +
                // Narrower than its five buttons: button 3 straddles the right edge.
                "<Toolbar Name=\"Narrow\" Rect=\"50,60,180,80\" ButtonCount=\"5\" " + pictures + "/>\n");
    }
    static void TearDownTestSuite() { delete skin_; }
    void SetUp() override {
        ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
        skin_->Log(&log_);
    }
    static ControlSkin* skin_;
    EventLog log_;
};
ControlSkin* ToolbarTest::skin_ = nullptr;

TEST_F(ToolbarTest, ReleaseTogglesTheButtonInItsColumn) {
    auto* bar = skin_->Find<IToolbar>(u"PlayMode");
    bar->SetButtonHandler(&EventLog::Click);
    EXPECT_EQ(bar->GetClickedButton(), -1);
    bar->SetButtonState(3, 1);
    bar->SetButtonState(3, 0);
    EXPECT_EQ(bar->GetClickedButton(), -1);  // only taps count

    struct Case {
        int x;  // relative to the toolbar's left
        int button;
    } cases[] = {{85, 2}, {80, 1}, {81, 2}, {0, 0}, {40, 0}, {41, 1}, {199, 4}, {200, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const int before = bar->GetButtonState(c.button);
        log_.events.clear();
        EXPECT_EQ(ControlSkin::Mouse(bar, WM_LBUTTONDOWN, 50 + c.x, 110), 0);
        EXPECT_EQ(ControlSkin::Mouse(bar, WM_LBUTTONUP, 50 + c.x, 300), 1);  // y is not looked at
        EXPECT_EQ(bar->GetClickedButton(), c.button);
        EXPECT_EQ(bar->GetButtonState(c.button), 1 - before);
        EXPECT_EQ(log_.events, std::vector<std::string>{"click"});
    }

    // Beyond the last button or left of the first: handled, nothing changes.
    for (int x : {201, 260, -1}) {
        log_.events.clear();
        EXPECT_EQ(ControlSkin::Mouse(bar, WM_LBUTTONUP, 50 + x, 110), 1);
        EXPECT_EQ(bar->GetClickedButton(), 4);
        EXPECT_TRUE(log_.events.empty());
    }
    // A state other than 0 or 1 set by the host becomes 1 - state.
    bar->SetButtonState(0, 7);
    ControlSkin::Mouse(bar, WM_LBUTTONUP, 60, 110);
    EXPECT_EQ(bar->GetButtonState(0), -6);

    bar->SetEnabled(0);
    EXPECT_EQ(ControlSkin::Mouse(bar, WM_LBUTTONUP, 60, 110), 0);
    bar->SetEnabled(1);
}

TEST_F(ToolbarTest, OnButtonsShowTheirSliceOfTheHotRow) {
    auto* bar = skin_->Find<IToolbar>(u"PlayMode");
    for (int i = 0; i < 5; ++i) bar->SetButtonState(i, 0);
    bar->SetButtonState(1, 1);
    bar->SetButtonState(4, 1);
    ASSERT_TRUE(skin_->DrawFrame(bar, {50, 100, 250, 120}));
    for (int x = 0; x < 200; ++x) {
        const int button = x / 40;
        const uint16_t expected = (button == 1 || button == 4) ? skin::Hot(button) : skin::kToolNormal;
        ASSERT_EQ(skin_->At(50 + x, 110), expected) << x;
    }
    EXPECT_FALSE(skin_->DrawFrame(bar, {50, 100, 250, 120}));
}

TEST_F(ToolbarTest, ButtonsAreCutAtTheRightEdge) {
    auto* bar = skin_->Find<IToolbar>(u"Narrow");
    for (int i : {3, 4}) bar->SetButtonState(i, 1);
    ASSERT_TRUE(skin_->DrawFrame(bar, {50, 60, 180, 80}));
    for (int y : {60, 70, 79}) {
        for (int x = 100; x < 130; ++x)
            ASSERT_EQ(skin_->At(50 + x, y), x < 120 ? skin::kToolNormal : skin::Hot(3)) << x;
        // Nothing right of the toolbar, neither of button 3 nor of button 4.
        for (int x = 130; x < 210; ++x) ASSERT_EQ(skin_->At(50 + x, y), skin::kSentinel) << x;
    }
}

// Counts of 0 or less make toolbars without buttons; indexes outside the buttons name
// nothing; an absurd count leaves buttons of no width, which cannot be hit.
TEST_F(ToolbarTest, ToolbarsWithoutUsableButtons) {
    for (const char16_t* name : {u"Zero", u"Negative", u"Missing", u"Huge"}) {
        auto* bar = skin_->Find<IToolbar>(name);
        ASSERT_NE(bar, nullptr);
        bar->SetButtonHandler(&EventLog::Click);
        for (int x : {0, 1, 40, 100, 200}) {
            EXPECT_EQ(ControlSkin::Mouse(bar, WM_LBUTTONUP, 50 + x, 140), 1);
        }
        EXPECT_EQ(bar->GetClickedButton(), -1);
        const bool huge = std::u16string(name) == u"Huge";  // keeps at most 65536 buttons
        for (int index : {-1, huge ? 65536 : 0, 100000, 1 << 30}) {
            bar->SetButtonState(index, 1);
            EXPECT_EQ(bar->GetButtonState(index), 0);
        }
        const RECT* r = bar->GetRect();
        ASSERT_TRUE(skin_->DrawFrame(bar, *r));
        EXPECT_EQ(skin_->At(r->left + 100, r->top + 5), skin::kToolNormal);
    }
    EXPECT_TRUE(log_.events.empty());
    auto* huge = skin_->Find<IToolbar>(u"Huge");
    huge->SetButtonState(0, 1);
    EXPECT_EQ(huge->GetButtonState(0), 1);
}

}  // namespace
