/*
 * Owns an off-screen surface whose key-coloured pixels count as transparent. After Create
 * succeeds, a control fills it with the key colour through Clear, draws on it and calls CopyTo,
 * which leaves the frame visible wherever the key colour remains. Without a surface, clearing and
 * copying do nothing.
 */
#include "ui/controls/KeyedSurface.h"

#include <cstdint>

#include "ui/controls/ControlMath.h"
#include "ui/shell/Application.h"

bool KeyedSurface::Create(CApplication* app, int width, int height) {
    Reset();
    if (!app->CreateOffscreenSurface(width, height, &surface_)) return false;
    if (!app->SetSourceColorKey(surface_.get(), kKeyColor)) {
        // CopyTo relies on the colour key, so a surface that lacks it is dropped and counts as not
        // created.
        surface_.reset();
        return false;
    }
    clearBrush_.reset(CreateSolidBrush(kKeyColor));
    return true;
}

void KeyedSurface::Reset() {
    surface_.reset();
    clearBrush_.reset();
}

void KeyedSurface::Clear(HDC dc) const {
    if (!surface_) return;
    const RECT all{0, 0, surface_->Width(), surface_->Height()};
    FillRect(dc, &all, clearBrush_.get());
}

void KeyedSurface::Clear() const {
    HDC dc = nullptr;
    if (!surface_ || FAILED(surface_->GetDC(&dc))) return;
    Clear(dc);
    surface_->ReleaseDC(dc);
}

void KeyedSurface::CopyTo(DisplaySurface* frame, int x, int y, const RECT* source) const {
    if (!surface_) return;
    const RECT from = source ? *source : RECT{0, 0, surface_->Width(), surface_->Height()};
    // Far-off skin rectangles must not overflow the copy's destination.
    const RECT to{x, y, SaturateToInt(int64_t{x} + from.right - from.left),
                  SaturateToInt(int64_t{y} + from.bottom - from.top)};
    frame->Blt(&to, surface_.get(), &from, DDBLT_KEYSRC);
}
