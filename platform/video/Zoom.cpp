/*
 * Works out where a picture lies in an area and copies parts of it there by nearest neighbour,
 * with integers alone. FitInArea yields the layout that HostToScreen and NearestZoom both use, and
 * both map a target index t to t * size / zoomed rounded down, so a pixel drawn and a pixel
 * clicked agree. SetUp must run before Copy, and again when the sizes change.
 */
#include "platform/video/Zoom.h"

#include <algorithm>
#include <cstdint>

namespace platform {

// A 320 x 240 picture in 1920 x 1040 may cover 998400 pixels: zoom 3 needs 691200, zoom 4 needs
// 1228800, so 3 is returned. Zoom 1 is never tested and is the answer even when it does not fit.
int AutoZoom(int width, int height, int areaWidth, int areaHeight) {
    if (width <= 0 || height <= 0) return 1;
    const int64_t halfArea = int64_t{areaWidth} * areaHeight / 2;
    int zoom = 1;
    for (int z = 2; z <= 64; ++z) {
        const int64_t w = int64_t{width} * z, h = int64_t{height} * z;
        if (w > areaWidth || h > areaHeight || w * h > halfArea) break;
        zoom = z;
    }
    return zoom;
}

ZoomLayout FitInArea(int width, int height, int areaWidth, int areaHeight, bool anyFactor) {
    ZoomLayout layout;
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return layout;
    // 320 x 240 in 1920 x 1080 allows 6 across and 4 down, so 4: 1280 x 960 at (320, 60). With
    // anyFactor the height decides instead and gives 1440 x 1080 at (240, 0).
    const int whole = std::min(areaWidth / width, areaHeight / height);
    if (!anyFactor && whole >= 1) {
        layout.width = width * whole;
        layout.height = height * whole;
    } else if (int64_t{areaWidth} * height <= int64_t{areaHeight} * width) {
        // The area is narrower than the picture: the width decides.
        layout.width = areaWidth;
        layout.height = std::max(1, static_cast<int>(int64_t{height} * areaWidth / width));
    } else {
        layout.height = areaHeight;
        layout.width = std::max(1, static_cast<int>(int64_t{width} * areaHeight / height));
    }
    layout.x = (areaWidth - layout.width) / 2;
    layout.y = (areaHeight - layout.height) / 2;
    return layout;
}

bool HostToScreen(const ZoomLayout& layout, int width, int height, int hx, int hy, int* sx, int* sy) {
    const int dx = hx - layout.x, dy = hy - layout.y;
    // An empty layout fails here too, which keeps the lines below from dividing by zero.
    if (dx < 0 || dy < 0 || dx >= layout.width || dy >= layout.height) return false;
    *sx = static_cast<int>(int64_t{dx} * width / layout.width);
    *sy = static_cast<int>(int64_t{dy} * height / layout.height);
    return true;
}

namespace {

// starts[i] = first target index t with t * size / zoomed >= i, for i = 0..size.
std::vector<int> Starts(int size, int zoomed) {
    std::vector<int> starts(static_cast<size_t>(size) + 1);
    for (int i = 0; i <= size; ++i) {
        // Division rounded up. Size 3 zoomed to 7 gives 0, 3, 5, 7; when shrinking, neighbours can
        // be equal, and that source column has no target.
        starts[static_cast<size_t>(i)] = static_cast<int>((int64_t{i} * zoomed + size - 1) / size);
    }
    return starts;
}

}  // namespace

void NearestZoom::SetUp(int width, int height, const ZoomLayout& layout) {
    width_ = width;
    height_ = height;
    layout_ = layout;
    columnStarts_ = Starts(width, layout.width);
    rowStarts_ = Starts(height, layout.height);
    sourceColumn_.resize(static_cast<size_t>(layout.width));
    for (int t = 0; t < layout.width; ++t) {
        sourceColumn_[static_cast<size_t>(t)] = static_cast<int>(int64_t{t} * width / layout.width);
    }
}

void NearestZoom::Copy(const unsigned short* source, int left, int top, int right, int bottom,
                       unsigned short* target, int targetPitch, int* outLeft, int* outTop, int* outRight,
                       int* outBottom) const {
    // Clamped so that the table lookups stay in range; a reversed rectangle becomes empty.
    left = std::clamp(left, 0, width_);
    right = std::clamp(right, left, width_);
    top = std::clamp(top, 0, height_);
    bottom = std::clamp(bottom, top, height_);
    const int x0 = Start(columnStarts_, left), x1 = Start(columnStarts_, right);
    const int y0 = Start(rowStarts_, top), y1 = Start(rowStarts_, bottom);
    for (int ty = y0; ty < y1; ++ty) {
        const int sy = static_cast<int>(int64_t{ty} * height_ / layout_.height);
        // The source rows must follow each other without padding, width_ pixels apart.
        const unsigned short* from = source + static_cast<size_t>(sy) * width_;
        unsigned short* to = target + static_cast<size_t>(ty) * targetPitch;
        if (ty > y0 && sy == static_cast<int>(int64_t{ty - 1} * height_ / layout_.height)) {
            // The same source row again: copy the target row just made.
            std::copy(to - targetPitch + x0, to - targetPitch + x1, to + x0);
            continue;
        }
        for (int tx = x0; tx < x1; ++tx) to[tx] = from[sourceColumn_[static_cast<size_t>(tx)]];
    }
    *outLeft = x0;
    *outRight = x1;
    *outTop = y0;
    *outBottom = y1;
}

}  // namespace platform
