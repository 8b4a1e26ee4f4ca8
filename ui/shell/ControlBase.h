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
    explicit CControlBase(CApplication* application) : app(application) {}

    void SetEnabled(int flag) override { enabled = flag; }
    int IsEnabled() override { return enabled; }
    void SetVisible(int flag) override {
        if (flag) drawn = 0;
        visible = flag;
    }
    int IsVisible() override { return visible; }
    void Invalidate() override { drawn = 0; }

    // Reads "Rect"; an empty or inverted rectangle hides the control from the start.
    void Load() override {
        rect = ParseRect(Attribute(u"Rect"));
        const int64_t width = int64_t{rect.right} - rect.left;
        const int64_t height = int64_t{rect.bottom} - rect.top;
        const bool allZero = rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
        if (allZero || width < 0 || height < 0) visible = 0;
    }
    void Draw(DisplaySurface*) override {}
    int OnMouse(UINT, UINT, const POINT*) override { return 0; }
    int ReservedHook() override { return 0; }
    // Edges count as inside.
    CControl* HitTest(const POINT* point) override {
        if (!visible || !enabled) return nullptr;
        if (point->x < rect.left || point->x > rect.right) return nullptr;
        if (point->y < rect.top || point->y > rect.bottom) return nullptr;
        return this;
    }
    RECT* GetRect() override { return &rect; }

protected:
    // An attribute of the skin element being loaded (only meaningful inside Load).
    std::u16string Attribute(const char16_t* name) { return app->Document().GetAttribute(name); }
    // Width and height of rect, 0 when inverted, saturated for absurd rectangles.
    int Width() const { return ClampedExtent(rect.left, rect.right); }
    int Height() const { return ClampedExtent(rect.top, rect.bottom); }
    // Step 1 of the drawing contract.
    bool NeedsDraw() const { return visible && !drawn; }
    // Steps 3 and 4 of the drawing contract.
    void FinishDraw() {
        app->GetScene().AddToRedrawList(this);
        drawn = 1;
    }
    // Calls a host handler with the host context of this moment; an empty slot is skipped.
    void CallHandler(ControlHandler handler) {
        if (handler) handler(app->HostContext(), this);
    }

    CApplication* app;
    int32_t enabled = 1;
    int32_t visible = 1;
    RECT rect{};
    int32_t drawn = 0;
};
