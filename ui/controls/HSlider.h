// A horizontal slider: a bar, a fill growing from the bar's left end to the position and
// a thumb centred on the fill's end. The host learns of the user's moves through a track
// handler (press, every move while held, release) and a change handler (release).
#pragma once

#include "Lattice2.h"
#include "ui/controls/KeyedSurface.h"
#include "ui/shell/ControlBase.h"
#include "ui/shell/SkinValues.h"

class CHSlider final : public CControlBase<IHSlider> {
public:
    explicit CHSlider(CApplication* application) : CControlBase(application) {}

    void Load() override;
    void Draw(DisplaySurface* frame) override;
    int OnMouse(UINT message, UINT wParam, const POINT* point) override;

    void SetRange(int newMin, int newMax) override;
    void GetRange(int* outMin, int* outMax) override;
    void SetPos(int value) override;
    int GetPos() override { return pos_; }
    void SetChangeHandler(ControlHandler handler) override { changeHandler_ = handler; }
    void SetTrackHandler(ControlHandler handler) override { trackHandler_ = handler; }

private:
    void MapPointer(const POINT& point);
    // Pixels of the bar filled at the current position, within 0 .. bar width.
    int FillWidth() const;

    KeyedSurface surface_;  // with the clear brush
    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t pos_ = 0;
    ImageRef barImage_;
    ImageRef fillImage_;
    ImageRef thumbImage_;
    ImageRef thumbImage2_;
    int32_t held_ = 0;
    ControlHandler changeHandler_ = nullptr;
    ControlHandler trackHandler_ = nullptr;
    RECT barRect_{};
    RECT thumbRect_{};
};
