#include "platform/video/WindowIcon.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>

namespace platform {

namespace {

constexpr int kSize = 48;

// Coverage 0..1 of the pixel centred at (x, y) by the note: two heads, two stems, a beam.
bool InNote(double x, double y) {
    auto head = [&](double cx, double cy) {
        const double dx = (x - cx) / 6.0, dy = (y - cy) / 4.5;
        return dx * dx + dy * dy <= 1.0;
    };
    const bool heads = head(16, 34) || head(32, 30);
    const bool stems =
        (x >= 20 && x <= 22.5 && y >= 12 && y <= 34) || (x >= 36 && x <= 38.5 && y >= 8 && y <= 30);
    // The beam rises from the first stem's top to the second's.
    const double beamTop = 12 - (x - 20) * 4.0 / 18.5;
    const bool beam = x >= 20 && x <= 38.5 && y >= beamTop && y <= beamTop + 5;
    return heads || stems || beam;
}

bool InSquare(double x, double y) {
    constexpr double kRadius = 9, kMargin = 2;
    const double lo = kMargin + kRadius, hi = kSize - kMargin - kRadius;
    const double cx = x < lo ? lo : x > hi ? hi : x;
    const double cy = y < lo ? lo : y > hi ? hi : y;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kRadius * kRadius && x >= kMargin && y >= kMargin &&
           x <= kSize - kMargin && y <= kSize - kMargin;
}

}  // namespace

SDL_Surface* CreateWindowIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return nullptr;
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < kSize; ++x) {
            // Four samples a pixel for soft edges.
            int square = 0, note = 0;
            for (int s = 0; s < 4; ++s) {
                const double px = x + 0.25 + 0.5 * (s & 1), py = y + 0.25 + 0.5 * (s >> 1);
                square += InSquare(px, py);
                note += InNote(px, py);
            }
            const uint32_t alpha = static_cast<uint32_t>(square * 255 / 4);
            const uint32_t white = static_cast<uint32_t>(note * 255 / 4);
            // Dark blue (0x1A3A6B) blended towards white where the note lies.
            const uint32_t r = (0x1A * (255 - white) + 255 * white) / 255;
            const uint32_t g = (0x3A * (255 - white) + 255 * white) / 255;
            const uint32_t b = (0x6B * (255 - white) + 255 * white) / 255;
            row[x] = (alpha << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return icon;
}

}  // namespace platform
