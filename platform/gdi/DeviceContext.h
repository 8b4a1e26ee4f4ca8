// Drawing contexts of surfaces, made by DisplaySurface::GetDC. Internal to the platform.
#pragma once

#include "platform/gdi/Display.h"

namespace platform {

// A context drawing into the surface's pixels; null when none can be made.
HDC OpenSurfaceContext(DisplaySurface* surface);
void CloseSurfaceContext(HDC dc);

}  // namespace platform
