// The battery gauge through the real application, with the power status fixed by
// CADENZA2_POWER: levels, the charging cycle and the critical flash, in frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/controls/ControlSkin.h"

namespace {

constexpr char kPictures[] =
    "Level0=\"2,0,80,20,90\" Level1=\"2,20,80,40,90\" Level2=\"2,40,80,60,90\" "
    "Level3=\"2,60,80,80,90\" Level4=\"2,80,80,100,90\" Critical=\"2,100,80,120,90\"";
constexpr int kCriticalPicture = 5;

// A skin with one gauge, created while the power status reads `power`.
struct Gauge {
    Gauge(const std::string& name, const char* power, const std::string& attributes) {
        setenv("CADENZA2_POWER", power, 1);
        skin = std::make_unique<ControlSkin>(name, "<Battery Name=\"Battery\" Rect=\"100,100,120,110\" " +
                                                       attributes + " " + kPictures + "/>");
        battery = skin->Find<IBattery>(u"Battery");
    }
    // One frame; the picture index shown, -1 when nothing was drawn.
    int Frame() {
        if (!skin->DrawFrame(battery, {100, 100, 120, 110})) return -1;
        const uint16_t shown = skin->At(110, 105);
        for (int i = 0; i <= kCriticalPicture; ++i) {
            if (shown == skin::BatteryPicture(i)) return i;
        }
        return -2;
    }
    // The pictures on the screen over n frames: a frame that draws nothing leaves the last
    // one (-1 while hidden).
    std::vector<int> Frames(int n) {
        std::vector<int> shown;
        for (int i = 0; i < n; ++i) {
            const int picture = Frame();
            if (picture != -1 || !battery->IsVisible()) onScreen = picture;
            shown.push_back(onScreen);
        }
        return shown;
    }
    int onScreen = -1;
    std::unique_ptr<ControlSkin> skin;
    IBattery* battery = nullptr;
};

class BatteryTest : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("CADENZA2_POWER"); }
};

TEST_F(BatteryTest, PercentageSelectsTheLevelPicture) {
    // Below 20 percent without the charging or critical flag: the nearly empty picture,
    // neither flashing nor cycling.
    const struct {
        const char* power;
        int picture;
    } cases[] = {{"50,0", 1}, {"84,0", 4}, {"100,1", 4}, {"20,2", 0},    {"35,0", 0},
                 {"36,0", 1}, {"67,0", 2}, {"68,0", 3},  {"255,128", 4}, {"10,2", 0},
                 {"3,0", 0},  {"0,0", 0},  {"90,9", 4},  {"90,12", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        Gauge gauge("battery_level", c.power, "Interval=\"0\" FlashInterval=\"0\"");
        ASSERT_TRUE(gauge.skin->Loaded()) << gauge.skin->Problem();
        EXPECT_EQ(gauge.Frames(12), std::vector<int>(12, c.picture));
    }
}

TEST_F(BatteryTest, ChargingCyclesAndCriticalFlashesEveryFlashIntervalPlusOneFrames) {
    Gauge charging("battery_charging", "90,8", "Interval=\"0\" FlashInterval=\"2\"");
    ASSERT_TRUE(charging.skin->Loaded()) << charging.skin->Problem();
    EXPECT_EQ(charging.Frames(18), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 0, 0, 0}));

    Gauge critical("battery_critical", "3,4", "Interval=\"0\" FlashInterval=\"4\"");
    ASSERT_TRUE(critical.skin->Loaded());
    std::vector<int> flashes(5, kCriticalPicture);
    flashes.insert(flashes.end(), 5, 0);
    flashes.insert(flashes.end(), 5, kCriticalPicture);
    EXPECT_EQ(critical.Frames(15), flashes);

    // Each frame redraws only when the picture changes.
    Gauge steady("battery_steady", "60,0", "Interval=\"0\"");
    EXPECT_EQ(steady.Frame(), 2);
    EXPECT_EQ(steady.Frame(), -1);
}

TEST_F(BatteryTest, StatusIsReadEveryIntervalPlusOneFrames) {
    Gauge gauge("battery_poll", "90,0", "Interval=\"3\" FlashInterval=\"0\"");
    ASSERT_TRUE(gauge.skin->Loaded());
    EXPECT_EQ(gauge.Frames(1), std::vector<int>{4});
    setenv("CADENZA2_POWER", "50,0", 1);
    // Frames 2 to 4 count down; the read in frame 4 shows in frame 5.
    EXPECT_EQ(gauge.Frames(4), (std::vector<int>{4, 4, 4, 1}));
    setenv("CADENZA2_POWER", "30,8", 1);
    EXPECT_EQ(gauge.Frames(4), (std::vector<int>{1, 1, 1, 0}));  // charging starts at 0
    EXPECT_EQ(gauge.Frames(2), (std::vector<int>{1, 2}));
}

TEST_F(BatteryTest, HiddenGaugePausesAndResumesWhereItStopped) {
    Gauge gauge("battery_hidden", "90,8", "Interval=\"0\" FlashInterval=\"0\"");
    ASSERT_TRUE(gauge.skin->Loaded());
    EXPECT_EQ(gauge.Frames(2), (std::vector<int>{0, 1}));
    gauge.battery->SetVisible(0);
    setenv("CADENZA2_POWER", "50,0", 1);
    EXPECT_EQ(gauge.Frames(5), std::vector<int>(5, -1));  // no drawing, no polling
    setenv("CADENZA2_POWER", "90,8", 1);
    gauge.battery->SetVisible(1);
    EXPECT_EQ(gauge.Frames(2), (std::vector<int>{2, 3}));
}

// A negative interval would never count down to a status read; it polls every frame.
TEST_F(BatteryTest, NegativeIntervalsCountAsEveryFrame) {
    Gauge gauge("battery_negative", "90,0", "Interval=\"-1\" FlashInterval=\"-7\"");
    ASSERT_TRUE(gauge.skin->Loaded());
    EXPECT_EQ(gauge.Frames(1), std::vector<int>{4});
    setenv("CADENZA2_POWER", "40,8", 1);
    EXPECT_EQ(gauge.Frames(4), (std::vector<int>{4, 0, 1, 2}));
    EXPECT_EQ(ControlSkin::Mouse(gauge.battery, WM_LBUTTONUP, 110, 105), 0);
}

}  // namespace
