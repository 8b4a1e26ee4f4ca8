// What the default skin should look like: its positions and pictures read from the
// program folder's skin.xml and PNG files, and comparisons with the player's screenshots.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
struct Ref {
    int index = 0, left = 0, top = 0, right = 0, bottom = 0;
};

// RGB565 pixels, as the screen holds them.
struct Image {
    int width = 0, height = 0;
    std::vector<uint16_t> px;
    uint16_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
    uint16_t& At(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
};
bool LoadPng(const std::string& path, Image* image);
constexpr uint16_t kKey = 0xF81F;  // the transparent colour #FF00FF

// The attributes of each named control of the default skin in the program's folder.
class Skin {
public:
    bool Load(const std::string& binDir);
    // Every named control, and the window's size ("Width" and "Height" of "Application").
    std::vector<std::string> Names() const;
    int width = 0, height = 0;
    Rect RectOf(const std::string& name) const;
    Ref RefOf(const std::string& name, const std::string& attribute) const;
    std::string Attr(const std::string& name, const std::string& attribute) const;
    const Image& Picture(int index) const { return pictures_.at(index); }
    const Image& Background() const { return pictures_.at(0); }

    // The background with the block ref drawn at rect (key colour transparent).
    Image Composite(const Rect& at, const Ref& ref, int width = -1) const;
    // The rectangle r of the screen equals the background with these pictures on it.
    int Mismatches(const Image& screen, const Rect& r, const Image& expected) const;

private:
    std::map<std::string, std::map<std::string, std::string>> controls_;
    std::map<int, Image> pictures_;
};

// The expected composite of a slider at pos in range [min, max] (thumb at rest).
Image SliderPicture(const Skin& skin, const std::string& name, int pos, int min, int max);

// Text as the player's labels draw it: the skin's font face at its size, without
// anti-aliasing. Returns a mask (1 = glyph pixel) of width x height; the rows per line
// (the measured height of one CJK character) through *lineHeight.
std::vector<uint8_t> TextMask(const std::u16string& text, const std::string& face, int pointSize, int width,
                              int height, int* lineHeight = nullptr);
// Pixels of the screen's rectangle r that are in colour rgb565.
std::vector<uint8_t> ColourMask(const Image& screen, const Rect& r, uint16_t rgb565);
// Number of positions where the masks differ.
int MaskDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
uint16_t Rgb565(const std::string& hashColour);

}  // namespace e2e
