// Test skins of our own: PNG files written with libpng, a skin.xml text, all in a folder
// below the program's folder (where the library looks for skins), and the screen read
// back as RGB565 for pixel comparisons.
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

// A PNG of any colour type and depth: rows holds the file's own row bytes.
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

// The screen as presented, in RGB565 (the screenshot's widened channels cut back).
struct Screen565 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    uint16_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};
Screen565 CaptureScreen(const std::string& scratchPath);

// A folder "uitest/<name>" below the program's folder.
class SkinFolder {
public:
    explicit SkinFolder(const std::string& name);
    // Host path of a file in the folder.
    std::string HostPath(const std::string& file) const;
    // The name the library is given: relative to the program's folder, backslashes.
    std::string SkinName(const std::string& file) const;
    std::u16string SkinName16(const std::string& file) const;
    void WriteText(const std::string& file, const std::string& text) const;
    void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) const;

private:
    std::string name_;
    std::string hostFolder_;
};

// A single-instance event name of this test process alone, so parallel runs never meet.
std::string UniqueEventName(const std::string& tag);

// The program's folder on the host.
std::string ProgramFolder();
std::vector<uint8_t> ReadHostFile(const std::string& hostPath);
