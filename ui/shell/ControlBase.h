// The common part of every skin control: the owning application, the enabled and visible
// flags, the rectangle and the drawn flag, and the base behaviour of slots 0 to 10.
//
// A control class derives from CControlBase<its interface of Lattice2.h>, so that its
// own operations follow the common ones in one table. It overrides Load (calling
// CControlBase::Load first), Draw and OnMouse, and keeps the drawing contract:
//
//   void CFoo::Draw(DisplaySurface* frame) {
//     if (!NeedsDraw()) return;
//     app->DrawBackground(frame, rect);
//     ... paint within rect ...
//     FinishDraw();   // joins this frame's redraw list, sets drawn
//   }
//
// State changes only call Invalidate (clear drawn); nothing draws outside Draw.
#pragma once

#include <cstdint>
#include <string>

#include "Lattice2.h"
#include "ui/shell/Application.h"
#include "ui/shell/Scene.h"
#include "ui/shell/SkinValues.h"

template <class Interface>
class CControlBase : public Interface {
public:
    explicit CControlBase(CApplication* application) : app_(application) {}

    void SetEnabled(int flag) override { enabled_ = flag; }
    int IsEnabled() override { return enabled_; }
    void SetVisible(int flag) override {
        if (flag) drawn_ = 0;
        visible_ = flag;
    }
    int IsVisible() override { return visible_; }
    void Invalidate() override { drawn_ = 0; }

    // Reads "Rect"; an empty or inverted rectangle hides the control from the start.
    void Load() override {
        rect_ = ParseRect(Attribute(u"Rect"));
        const int64_t width = int64_t{rect_.right} - rect_.left;
        const int64_t height = int64_t{rect_.bottom} - rect_.top;
        const bool allZero = rect_.left == 0 && rect_.top == 0 && rect_.right == 0 && rect_.bottom == 0;
        if (allZero || width < 0 || height < 0) visible_ = 0;
    }
    void Draw(DisplaySurface*) override {}
    int OnMouse(UINT, UINT, const POINT*) override { return 0; }
    int ReservedHook() override { return 0; }
    // Edges count as inside.
    CControl* HitTest(const POINT* point) override {
        if (!visible_ || !enabled_) return nullptr;
        if (point->x < rect_.left || point->x > rect_.right) return nullptr;
        if (point->y < rect_.top || point->y > rect_.bottom) return nullptr;
        return this;
    }
    RECT* GetRect() override { return &rect_; }

protected:
    // An attribute of the skin element being loaded (only meaningful inside Load).
    std::u16string Attribute(const char16_t* name) { return app_->Document().GetAttribute(name); }
    // Width and height of rect, 0 when inverted, saturated for absurd rectangles.
    int Width() const { return ClampedExtent(rect_.left, rect_.right); }
    int Height() const { return ClampedExtent(rect_.top, rect_.bottom); }
    // Only a visible control that has not drawn since its last change draws.
    bool NeedsDraw() const { return visible_ && !drawn_; }
    // After drawing: queue the control's rectangle for the screen and mark it drawn.
    void FinishDraw() {
        app_->GetScene().AddToRedrawList(this);
        drawn_ = 1;
    }
    // Calls a host handler with the host context of this moment; an empty slot is skipped.
    void CallHandler(ControlHandler handler) {
        if (handler) handler(app_->HostContext(), this);
    }

    CApplication* app_;
    int32_t enabled_ = 1;
    int32_t visible_ = 1;
    RECT rect_{};
    int32_t drawn_ = 0;
};
