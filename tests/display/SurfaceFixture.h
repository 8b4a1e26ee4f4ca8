// Off-screen surfaces for pixel tests, read and written through Lock and its pitch.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/gdi/Display.h"
#include "tests/support/OffscreenSurface.h"

// Creates off-screen surfaces and gives tests per-pixel access to them. Painting, single-pixel
// reads and snapshots all run through one visitor that holds the lock for the whole walk, so a
// callback must not lock, copy to or draw on the same surface.
inline std::unique_ptr<DisplaySurface> MakeSurface(DirectDraw& dd, int width, int height) {
    std::unique_ptr<DisplaySurface> surface = CreateOffscreenSurface(dd, width, height);
    EXPECT_NE(surface, nullptr);
    return surface;
}

// Visits every pixel with its value; the visitor may change it.
inline void ForEachPixel(DisplaySurface& surface,
                         const std::function<void(int x, int y, uint16_t& pixel)>& visit) {
    DDSURFACEDESC desc{};
    ASSERT_EQ(surface.Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    auto* base = static_cast<uint8_t*>(desc.lpSurface);
    for (int y = 0; y < surface.Height(); ++y) {
        // Rows are stepped in bytes by lPitch, which may exceed width * 2, so the cast to pixels
        // comes after the offset.
        auto* row = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(y) * desc.lPitch);
        for (int x = 0; x < surface.Width(); ++x) visit(x, y, row[x]);
    }
    ASSERT_EQ(surface.Unlock(nullptr), DD_OK);
}

inline void Paint(DisplaySurface& surface, const std::function<uint16_t(int x, int y)>& color) {
    ForEachPixel(surface, [&](int x, int y, uint16_t& p) { p = color(x, y); });
}

// Scans the whole surface; coordinates outside it give 0.
inline uint16_t PixelAt(DisplaySurface& surface, int x, int y) {
    uint16_t value = 0;
    ForEachPixel(surface, [&](int px, int py, uint16_t& p) {
        if (px == x && py == y) value = p;
    });
    return value;
}

// Row by row, so pixel (x, y) is at y * width + x.
inline std::vector<uint16_t> Snapshot(DisplaySurface& surface) {
    std::vector<uint16_t> pixels;
    ForEachPixel(surface, [&](int, int, uint16_t& p) { pixels.push_back(p); });
    return pixels;
}
