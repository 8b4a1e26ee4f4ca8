/*
 * Keeps level_ either at a picture index from 0 to 4 or at a negative state, and picks the picture
 * from it together with phase_. Load has to come before ReadFirstStatus, which copies the loaded
 * poll interval into the countdown. After that Draw is the clock: on a visible control it paints
 * if needed, then advances the animation and the polling, so a hidden gauge neither animates nor
 * polls.
 */
#include "ui/controls/Battery.h"

#include <algorithm>

#include "platform/system/Power.h"

namespace {

constexpr char16_t const* kLevelAttributes[CBattery::kLevelCount] = {u"Level0", u"Level1", u"Level2",
                                                                     u"Level3", u"Level4"};

}  // namespace

void CBattery::Load() {
    CControlBase::Load();
    for (int i = 0; i < kLevelCount; ++i) levelImages_[i] = ParseImageRef(Attribute(kLevelAttributes[i]));
    criticalImage_ = ParseImageRef(Attribute(u"Critical"));
    // A negative interval would count down forever and never poll again: it counts as 0,
    // every frame.
    pollInterval_ = std::max(0, ParseSkinInt(Attribute(u"Interval")));
    flashInterval_ = std::max(0, ParseSkinInt(Attribute(u"FlashInterval")));
}

void CBattery::ReadFirstStatus() {
    ReadPowerStatus();
    pollCountdown_ = pollInterval_;
}

// Below 20 percent a battery that is neither charging nor critical shows the nearly
// empty picture; the flashing and the cycle stay reserved for what they announce.
int32_t CBattery::LevelOfPercent(int percent) {
    // Without this test 4 percent would give (4 - 20) / 16 = -1, the value of kCritical. Above it
    // the level rises in steps of 16 points: 36 gives 1, 84 gives 4, and 100 gives 5, limited to
    // 4.
    if (percent < 20) return 0;
    return std::min((percent - 20) / 16, kLevelCount - 1);
}

void CBattery::EnterAnimated(int32_t animatedLevel) {
    // Repeated polls in the same state must not restart the countdown and phase, or a short poll
    // interval would freeze the animation.
    if (level_ == animatedLevel) return;
    level_ = animatedLevel;
    animationCountdown_ = flashInterval_;
    phase_ = 0;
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
        if (newLevel != level_) {
            level_ = newLevel;
            Invalidate();
        }
    }
}

const ImageRef& CBattery::Picture() const {
    if (level_ == kCharging) return levelImages_[phase_];
    if (level_ == kCritical) return phase_ == 0 ? criticalImage_ : levelImages_[0];
    if (level_ >= 0 && level_ < kLevelCount) return levelImages_[level_];
    return criticalImage_;
}

void CBattery::Draw(DisplaySurface* frame) {
    if (!visible_) return;
    if (!drawn_) {
        app_->DrawImage(frame, rect_, Picture());
        FinishDraw();
    }
    StepAnimation();
    StepPolling();
}

void CBattery::StepAnimation() {
    if (level_ != kCharging && level_ != kCritical) return;
    // With a flash interval of 3 the phase changes on every fourth call: three count down and the
    // fourth steps.
    if (animationCountdown_ != 0) {
        --animationCountdown_;
        return;
    }
    animationCountdown_ = flashInterval_;
    phase_ = level_ == kCharging ? (phase_ + 1) % kLevelCount : 1 - phase_;
    Invalidate();
}

void CBattery::StepPolling() {
    if (pollCountdown_ != 0) {
        --pollCountdown_;
        return;
    }
    pollCountdown_ = pollInterval_;
    ReadPowerStatus();
}
