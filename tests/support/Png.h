// PNG files for tests and benchmarks: the one reader and the one writer, on libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGB (or RGBA) pixels, rows top to bottom.
struct PixelImage {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> bytes;

    PixelImage() = default;
    PixelImage(int w, int h, int c) : width(w), height(h), channels(c), bytes(size_t(w) * h * c) {}
    uint8_t* At(int x, int y) { return bytes.data() + (size_t(y) * width + x) * channels; }
    const uint8_t* At(int x, int y) const { return bytes.data() + (size_t(y) * width + x) * channels; }
};

constexpr uint16_t Rgb565(unsigned r, unsigned g, unsigned b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The 8-bit RGB a screen pixel becomes in a screenshot.
inline void WidenRgb565(uint16_t p, uint8_t rgb[3]) {
    const unsigned r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

// A PNG of any colour type and depth: rows holds the file's own row bytes. Empty rows
// write the header alone, a file cut short after it.
struct RawPng {
    int width = 0;
    int height = 0;
    int colorType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    std::vector<uint8_t> rows;
    std::vector<uint8_t> palette;  // r, g, b triples for palette images
};

bool WritePng(const std::string& hostPath, const RawPng& png);
bool WritePng(const std::string& hostPath, const PixelImage& image);
// An 8-bit RGB or RGBA PNG (the screenshots, the test's own images); width 0 on failure.
PixelImage ReadPng(const std::string& hostPath, int channels = 3);
