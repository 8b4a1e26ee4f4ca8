// Text laid out as DrawTextW lays it out: lines split only at CR LF, no word wrapping,
// each line aligned on its own, the whole clipped to the rectangle.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/Draw.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiState.h"
#include "platform/text/Text.h"

namespace {

using platform::FontInstance;
using platform::Glyph;

// Walks the code points of one line (surrogate pairs joined; a lone half stands for
// itself and draws as the missing-glyph box).
template <typename F>
void ForEachCodePoint(const char16_t* text, size_t length, F visit) {
    for (size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        // The i + 1 < length test keeps a high half at the end of the text from reading past it.
        // For 0xD83D 0xDE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600, and the extra ++i skips
        // the second half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        visit(c);
    }
}

// Calls visit(start, length) for every line; a single-line format takes the text whole.
template <typename F>
void ForEachLine(const char16_t* text, size_t length, bool singleLine, F visit) {
    size_t start = 0;
    if (!singleLine) {
        for (size_t i = 0; i + 1 < length; ++i) {
            if (text[i] == u'\r' && text[i + 1] == u'\n') {
                visit(text + start, i - start);
                start = i + 2;
                ++i;
            }
        }
    }
    // The rest is visited even when it is empty, so empty text counts as one line and text ending
    // in CR LF gets a last blank line that adds to the height.
    visit(text + start, length - start);
}

// Adds up advances without kerning. GlyphOf renders and stores glyphs it has not met before, so
// even measuring changes the font and needs the engine's lock.
int LineWidth(FontInstance& font, const char16_t* text, size_t length) {
    int64_t width = 0;
    ForEachCodePoint(text, length, [&](char32_t c) { width += font.GlyphOf(c).advance; });
    return static_cast<int>(std::min<int64_t>(width, INT32_MAX));
}

// Half-open bounds. DrawTextW starts them at the surface's size and can just narrow them, which is
// why the two functions below write pixels without checking the surface again.
struct Clip {
    int64_t left, top, right, bottom;
};

void DrawGlyph(DisplaySurface& surface, const Glyph& glyph, int64_t penX, int64_t baseline, const Clip& clip,
               uint16_t color) {
    const int64_t x0 = penX + glyph.left;
    const int64_t y0 = baseline - glyph.top;
    // The clip is moved into the glyph's own coordinates, so hidden rows and columns are never
    // visited: a glyph starting at x0 = -3 against clip.left = 0 begins at column 3. glyph.top
    // counts upwards from the baseline, hence the subtraction above.
    const int64_t rowStart = std::max<int64_t>(0, clip.top - y0);
    const int64_t rowEnd = std::min<int64_t>(glyph.rows, clip.bottom - y0);
    const int64_t colStart = std::max<int64_t>(0, clip.left - x0);
    const int64_t colEnd = std::min<int64_t>(glyph.width, clip.right - x0);
    for (int64_t r = rowStart; r < rowEnd; ++r) {
        const uint8_t* bits = &glyph.bits[static_cast<size_t>(r * glyph.width)];
        uint16_t* row = surface.Row(static_cast<int>(y0 + r)) + x0;
        for (int64_t c = colStart; c < colEnd; ++c) {
            if (bits[c]) row[c] = color;
        }
    }
}

void FillClipped(DisplaySurface& surface, int64_t left, int64_t top, int64_t right, int64_t bottom,
                 const Clip& clip, uint16_t color) {
    left = std::max(left, clip.left);
    top = std::max(top, clip.top);
    right = std::min(right, clip.right);
    bottom = std::min(bottom, clip.bottom);
    if (left >= right || top >= bottom) return;
    for (int64_t y = top; y < bottom; ++y) {
        std::fill(surface.Row(static_cast<int>(y)) + left, surface.Row(static_cast<int>(y)) + right, color);
    }
}

}  // namespace

int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, UINT format) {
    if (text == nullptr || rect == nullptr) return 0;
    platform::DrawState state;
    if (!platform::GdiState::Instance().ReadState(dc, &state)) return 0;
    platform::FontEngine& engine = platform::FontEngine::Instance();
    std::shared_ptr<FontInstance> font = state.font ? state.font : engine.Default();
    if (!font) return 0;
    const size_t length = count < 0 ? WideLength(text) : static_cast<size_t>(count);
    const bool singleLine = (format & DT_SINGLELINE) != 0;

    // Taken after Default(), because that goes through Get, which locks the engine itself, and a
    // std::mutex must not be locked twice by one thread. It is held to the end since both passes
    // below may add glyphs to a font shared with other contexts.
    std::lock_guard<std::mutex> lock(engine.Mutex());
    const int lineHeight = font->LineHeight();
    int lines = 0;
    int widest = 0;
    ForEachLine(text, length, singleLine, [&](const char16_t* line, size_t n) {
        ++lines;
        widest = std::max(widest, LineWidth(*font, line, n));
    });
    const int height = static_cast<int>(std::min<int64_t>(int64_t{lines} * lineHeight, INT32_MAX));
    if (format & DT_CALCRECT) {
        // Held at the coordinate range rather than wrapped round.
        rect->right = static_cast<LONG>(std::min<int64_t>(int64_t{rect->left} + widest, INT32_MAX));
        rect->bottom = static_cast<LONG>(std::min<int64_t>(int64_t{rect->top} + height, INT32_MAX));
        return height;
    }

    DisplaySurface& surface = *state.surface;
    Clip clip{0, 0, surface.Width(), surface.Height()};
    if (!(format & DT_NOCLIP)) {
        clip.left = std::max<int64_t>(clip.left, rect->left);
        clip.top = std::max<int64_t>(clip.top, rect->top);
        clip.right = std::min<int64_t>(clip.right, rect->right);
        clip.bottom = std::min<int64_t>(clip.bottom, rect->bottom);
    }
    // Text that is wholly hidden still reports its height, as if it had been drawn.
    if (clip.left >= clip.right || clip.top >= clip.bottom) return height;

    int64_t top = rect->top;
    if (singleLine && (format & DT_VCENTER)) {
        // A line of 16 in rows 10 to 50 starts at 10 + (40 - 16) / 2 = 22. When the line is taller
        // than the rectangle the difference is negative and the text sticks out at both ends, to
        // be cut by the clip.
        top = rect->top + (int64_t{rect->bottom} - rect->top - lineHeight) / 2;
    } else if (singleLine && (format & DT_BOTTOM)) {
        top = int64_t{rect->bottom} - lineHeight;
    }
    ForEachLine(text, length, singleLine, [&](const char16_t* line, size_t n) {
        const int width = LineWidth(*font, line, n);
        int64_t x = rect->left;
        // DT_CENTER wins when both alignment bits are set.
        if (format & DT_CENTER) {
            x = rect->left + (int64_t{rect->right} - rect->left - width) / 2;
        } else if (format & DT_RIGHT) {
            x = int64_t{rect->right} - width;
        }
        // The background covers the line's measured width, not the whole rectangle, and has to go
        // down before the glyphs or it would erase them.
        if (state.opaque) {
            FillClipped(surface, x, top, x + width, top + lineHeight, clip, state.bkColor);
        }
        const int64_t baseline = top + font->Ascent();
        ForEachCodePoint(line, n, [&](char32_t c) {
            const Glyph& glyph = font->GlyphOf(c);
            DrawGlyph(surface, glyph, x, baseline, clip, state.textColor);
            x += glyph.advance;
        });
        top += lineHeight;
    });
    return height;
}
