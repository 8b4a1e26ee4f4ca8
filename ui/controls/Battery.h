// A self-running battery gauge: reads the power status every few frames and shows one of
// five level pictures, flashes a critical picture while the battery is critical, and
// cycles through the level pictures while it charges. Time counts in frames.
#pragma once

#include "Lattice2.h"
#include "ui/shell/ControlBase.h"
#include "ui/shell/SkinValues.h"

class CBattery final : public CControlBase<IBattery> {
public:
    enum BatteryLevel : int32_t { kCritical = -1, kCharging = -2 };
    static constexpr int kLevelCount = 5;

    explicit CBattery(CApplication* application) : CControlBase(application) {}

    void Load() override;
    void Draw(DisplaySurface* frame) override;

    // Creation's last step: the first status read, then polling starts.
    void ReadFirstStatus();

    int32_t Level() const { return level_; }
    int32_t Phase() const { return phase_; }
    // The level a percentage shows when the battery neither charges nor is critical.
    static int32_t LevelOfPercent(int percent);

private:
    void ReadPowerStatus();
    void EnterAnimated(int32_t animatedLevel);
    const ImageRef& Picture() const;
    void StepAnimation();
    void StepPolling();

    ImageRef levelImages_[kLevelCount];
    ImageRef criticalImage_;
    int32_t level_ = 0;
    int32_t pollCountdown_ = 0;
    int32_t animationCountdown_ = 0;
    int32_t phase_ = 0;
    int32_t pollInterval_ = 0;
    int32_t flashInterval_ = 0;
};
