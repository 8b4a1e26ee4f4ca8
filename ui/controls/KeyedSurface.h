// The off-screen picture a control composes before it is copied onto the frame: the
// control's size, magenta as its transparent colour, so only what was painted covers the
// window background.
#pragma once

#include <memory>

#include "platform/gdi/Display.h"
#include "platform/gdi/Draw.h"
#include "ui/shell/OwnedHandles.h"

class CApplication;

constexpr COLORREF kKeyColor = 0xFF00FF;

class KeyedSurface {
public:
    // False when no surface of that size can be made (an empty or oversized control).
    bool Create(CApplication* app, int width, int height);
    void Reset();

    DisplaySurface* Get() const { return surface_.get(); }
    int Width() const { return surface_ ? surface_->Width() : 0; }
    int Height() const { return surface_ ? surface_->Height() : 0; }
    // The solid key-coloured brush, also for filling shapes that must stay transparent.
    HBRUSH KeyBrush() const { return clearBrush_.get(); }

    // Fills the whole surface with the key colour, on a drawing context of the caller or
    // on one of its own.
    void Clear(HDC dc) const;
    void Clear() const;
    // Keyed copy of source (null: the whole surface) to the point (x, y) of the frame.
    void CopyTo(DisplaySurface* frame, int x, int y, const RECT* source = nullptr) const;

private:
    std::unique_ptr<DisplaySurface> surface_;
    UniqueGdiObject clearBrush_;
};
