#include "ui/controls/KeyedSurface.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ui/shell/Application.h"

namespace {

// Far-off skin rectangles must not overflow the copy's destination.
LONG SaturatedSum(LONG a, LONG b) {
  const int64_t sum = int64_t{a} + b;
  return static_cast<LONG>(std::clamp<int64_t>(sum, std::numeric_limits<LONG>::min(),
                                               std::numeric_limits<LONG>::max()));
}

}  // namespace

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
  const RECT to{x, y, SaturatedSum(x, from.right - from.left),
                SaturatedSum(y, from.bottom - from.top)};
  frame->Blt(&to, surface.get(), &from, DDBLT_KEYSRC);
}
