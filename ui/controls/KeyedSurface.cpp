#include "ui/controls/KeyedSurface.h"

#include <cstdint>

#include "ui/controls/ControlMath.h"
#include "ui/shell/Application.h"

bool KeyedSurface::Create(CApplication* app, int width, int height) {
    Reset();
    if (!app->CreateOffscreenSurface(width, height, &surface)) return false;
    if (!app->SetSourceColorKey(surface.get(), kKeyColor)) {
        surface.reset();
        return false;
    }
    clearBrush.reset(CreateSolidBrush(kKeyColor));
    return true;
}

void KeyedSurface::Reset() {
    surface.reset();
    clearBrush.reset();
}

void KeyedSurface::Clear(HDC dc) const {
    if (!surface) return;
    const RECT all{0, 0, surface->Width(), surface->Height()};
    FillRect(dc, &all, clearBrush.get());
}

void KeyedSurface::Clear() const {
    HDC dc = nullptr;
    if (!surface || FAILED(surface->GetDC(&dc))) return;
    Clear(dc);
    surface->ReleaseDC(dc);
}

void KeyedSurface::CopyTo(DisplaySurface* frame, int x, int y, const RECT* source) const {
    if (!surface) return;
    const RECT from = source ? *source : RECT{0, 0, surface->Width(), surface->Height()};
    // Far-off skin rectangles must not overflow the copy's destination.
    const RECT to{x, y, SaturateToInt(int64_t{x} + from.right - from.left),
                  SaturateToInt(int64_t{y} + from.bottom - from.top)};
    frame->Blt(&to, surface.get(), &from, DDBLT_KEYSRC);
}
