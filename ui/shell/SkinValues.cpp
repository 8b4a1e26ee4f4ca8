/*
 * Converts attribute text to numbers, rectangles, image references, colours and alignment flags
 * without ever reporting an error. Rectangles and image references both go through ParseFields,
 * which cuts the text at commas and hands each piece to ParseSkinInt, so white space, signs and
 * saturation work alike in all of them.
 */
#include "ui/shell/SkinValues.h"

#include "Lattice2.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Reads count comma-separated integers; a field that ends at the end of the text sends the
// next one back to the text's start.
void ParseFields(std::u16string_view text, int32_t* fields, size_t count) {
    if (text.empty()) {
        for (size_t i = 0; i < count; ++i) fields[i] = 0;
        return;
    }
    // For five fields "1,2,3" gives 1, 2, 3, 1, 2. After a trailing comma start equals the text's
    // size, which substr allows, so "7," reads as 7, 0, 7, 0 for four.
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t comma = text.find(u',', start);
        if (comma == std::u16string_view::npos) {
            fields[i] = ParseSkinInt(text.substr(start));
            start = 0;
        } else {
            fields[i] = ParseSkinInt(text.substr(start, comma - start));
            start = comma + 1;
        }
    }
}

}  // namespace

int32_t ParseSkinInt(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate in 64 bits and saturate, so absurd numbers stay absurd but defined.
    constexpr int64_t limit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Clamping after each digit keeps the next multiplication far inside 64 bits, however long
        // the number is.
        if (value > limit) value = limit;
    }
    // The limit is 2147483648, one above the largest int32_t, so "-9999999999" gives exactly the
    // smallest value, while the positive side is lowered by one to 2147483647.
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(value >= limit ? limit - 1 : value);
}

RECT ParseRect(std::u16string_view text) {
    int32_t f[4];
    ParseFields(text, f, 4);
    return RECT{f[0], f[1], f[2], f[3]};
}

ImageRef ParseImageRef(std::u16string_view text) {
    int32_t f[5];
    ParseFields(text, f, 5);
    return ImageRef{f[0], f[1], f[2], f[3], f[4]};
}

COLORREF ParseColor(std::u16string_view text) {
    if (text.size() != 7 || text[0] != u'#') return 0;
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        digits[i] = HexDigitValue(text[1 + i]);
        // One bad digit discards the whole colour.
        if (digits[i] < 0) return 0;
    }
    const COLORREF red = digits[0] * 16 + digits[1];
    const COLORREF green = digits[2] * 16 + digits[3];
    const COLORREF blue = digits[4] * 16 + digits[5];
    // "#FF8000" gives 255 + 128 * 256 + 0 = 0x000080FF.
    return red + green * 256 + blue * 65536;
}

int ClampedExtent(int32_t from, int32_t to) {
    // Subtracted in 64 bits, since the distance between two int32_t values can exceed 32 bits.
    const int64_t extent = int64_t{to} - from;
    if (extent <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(extent, std::numeric_limits<int32_t>::max()));
}

// The axes are judged separately, so an unknown align still lets valign take effect.
uint32_t ParseTextAlign(std::u16string_view align, std::u16string_view valign) {
    uint32_t format = 0;
    if (align == u"Center") {
        format |= TextAlign::Center;
    } else if (align == u"Right") {
        format |= TextAlign::Right;
    }
    if (valign == u"Middle") {
        format |= TextAlign::Middle;
    } else if (valign == u"Bottom") {
        format |= TextAlign::Bottom;
    }
    return format;
}
