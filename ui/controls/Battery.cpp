#include "ui/controls/Battery.h"

#include <algorithm>

#include "platform/system/Power.h"

namespace {

constexpr char16_t const* kLevelAttributes[CBattery::kLevelCount] = {u"Level0", u"Level1", u"Level2",
                                                                     u"Level3", u"Level4"};

}  // namespace

void CBattery::Load() {
    CControlBase::Load();
    for (int i = 0; i < kLevelCount; ++i) levelImages[i] = ParseImageRef(Attribute(kLevelAttributes[i]));
    criticalImage = ParseImageRef(Attribute(u"Critical"));
    // A negative interval would count down forever and never poll again: it counts as 0,
    // every frame.
    pollInterval = std::max(0, ParseSkinInt(Attribute(u"Interval")));
    flashInterval = std::max(0, ParseSkinInt(Attribute(u"FlashInterval")));
}

void CBattery::ReadFirstStatus() {
    ReadPowerStatus();
    pollCountdown = pollInterval;
}

// Below 20 percent a battery that is neither charging nor critical shows the nearly
// empty picture; the flashing and the cycle stay reserved for what they announce.
int32_t CBattery::LevelOfPercent(int percent) {
    if (percent < 20) return 0;
    return std::min((percent - 20) / 16, kLevelCount - 1);
}

void CBattery::EnterAnimated(int32_t animatedLevel) {
    if (level == animatedLevel) return;
    level = animatedLevel;
    animationCountdown = flashInterval;
    phase = 0;
    Invalidate();
}

void CBattery::ReadPowerStatus() {
    SYSTEM_POWER_STATUS_EX status;
    if (!GetSystemPowerStatusEx(&status, TRUE)) return;
    if (status.BatteryFlag == BATTERY_FLAG_CHARGING) {
        EnterAnimated(kCharging);
    } else if (status.BatteryFlag == BATTERY_FLAG_CRITICAL) {
        EnterAnimated(kCritical);
    } else {
        const int32_t newLevel = LevelOfPercent(status.BatteryLifePercent);
        if (newLevel != level) {
            level = newLevel;
            Invalidate();
        }
    }
}

const ImageRef& CBattery::Picture() const {
    if (level == kCharging) return levelImages[phase];
    if (level == kCritical) return phase == 0 ? criticalImage : levelImages[0];
    if (level >= 0 && level < kLevelCount) return levelImages[level];
    return criticalImage;
}

void CBattery::Draw(DisplaySurface* frame) {
    if (!visible) return;
    if (!drawn) {
        app->DrawImage(frame, rect, Picture());
        FinishDraw();
    }
    StepAnimation();
    StepPolling();
}

void CBattery::StepAnimation() {
    if (level != kCharging && level != kCritical) return;
    if (animationCountdown != 0) {
        --animationCountdown;
        return;
    }
    animationCountdown = flashInterval;
    phase = level == kCharging ? (phase + 1) % kLevelCount : 1 - phase;
    Invalidate();
}

void CBattery::StepPolling() {
    if (pollCountdown != 0) {
        --pollCountdown;
        return;
    }
    pollCountdown = pollInterval;
    ReadPowerStatus();
}
