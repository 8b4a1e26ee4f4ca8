// The push button of the skin: three pictures (normal, down, disabled) cut from the
// skin's images, a click handler called on every release, and an optional toggle mode
// that latches on every other click.
#pragma once

#include "Lattice2.h"
#include "ui/shell/ControlBase.h"
#include "ui/shell/SkinValues.h"

class CButton final : public CControlBase<IButton> {
public:
    explicit CButton(CApplication* application) : CControlBase(application) {}

    void SetEnabled(int flag) override;
    void Load() override;
    void Draw(DisplaySurface* surface) override;
    int OnMouse(UINT message, UINT wParam, const POINT* point) override;

    void SetToggle(int flag) override { toggle_ = flag; }
    int IsToggle() override { return toggle_; }
    void SetLatched(int flag) override;
    int IsLatched() override { return latched_; }
    void SetClickHandler(ControlHandler handler) override { clickHandler_ = handler; }

private:
    enum Look : int32_t { kNormal = 0, kDown = 1, kDisabled = 2 };
    // The look of a button at rest: held down while latched.
    int32_t RestingLook() const { return toggle_ && latched_ ? kDown : kNormal; }

    ImageRef normalImage_;
    ImageRef downImage_;
    ImageRef disableImage_;
    int32_t look_ = kNormal;
    int32_t toggle_ = 0;
    int32_t latched_ = 0;
    ControlHandler clickHandler_ = nullptr;
};
