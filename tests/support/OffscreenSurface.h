// An off-screen surface of the platform's display, for tests and their fixtures.
#pragma once

#include <memory>

#include "platform/gdi/Display.h"

// Null when the display refuses it.
inline std::unique_ptr<DisplaySurface> CreateOffscreenSurface(DirectDraw& dd, int width, int height) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    std::unique_ptr<DisplaySurface> surface;
    if (FAILED(dd.CreateSurface(&desc, &surface))) surface.reset();
    return surface;
}
