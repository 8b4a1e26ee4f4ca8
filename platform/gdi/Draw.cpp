// Solid fills, outlines and gradients on a surface's drawing context, and the GDI
// objects they draw with.
#include "platform/gdi/Draw.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiState.h"

using platform::DrawState;
using platform::GdiKind;
using platform::GdiObjectData;
using platform::GdiState;

namespace {

// Fills [left, right) x [top, bottom), cut to the surface.
void FillArea(DisplaySurface& surface, int64_t left, int64_t top, int64_t right, int64_t bottom,
              uint16_t color) {
    // Clamping comes before any row pointer is formed, so callers may pass areas that lie partly
    // or wholly off the surface. Columns -5 to 10 on a 640-pixel row become 0 to 10 and fill ten
    // pixels; an area outside ends with left >= right and is dropped, as is one given with its
    // edges swapped.
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, surface.Width());
    bottom = std::min<int64_t>(bottom, surface.Height());
    if (left >= right || top >= bottom) return;
    for (int64_t y = top; y < bottom; ++y) {
        std::fill_n(surface.Row(static_cast<int>(y)) + left, right - left, color);
    }
}

// Channels are 16-bit values: the low byte is dropped, then the top 5, 6 and 5 bits are packed.
// Red 0xFF00, green 0x8000 and blue 0 give 0xF800 | 0x0400 = 0xFC00.
uint16_t Rgb565FromChannels(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<uint16_t>((((red >> 8) & 0xF8) << 8) | (((green >> 8) & 0xFC) << 3) |
                                 ((blue >> 8) >> 3));
}

// Channel at step of steps between from and to (16-bit values).
uint32_t Blend(uint32_t from, uint32_t to, int64_t step, int64_t steps) {
    // The difference is taken as a signed 64-bit value because a channel may fall as well as rise:
    // from 0xFF00 to 0 at step 1 of 4 gives 65280 - 16320 = 48960. steps must not be 0, which
    // GradientFill ensures by skipping empty rectangles.
    return static_cast<uint32_t>(static_cast<int64_t>(from) +
                                 (static_cast<int64_t>(to) - static_cast<int64_t>(from)) * step / steps);
}

}  // namespace

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // Rounding works on magnitudes, with the sign put back afterwards, so that halves move away
    // from zero on both sides. For -7 * 1 / 2 the magnitude is 7, (7 + 1) / 2 is 4 and the result
    // is -4.
    int64_t product = static_cast<int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t magnitude = product < 0 ? -product : product;
    const int64_t divisor = denominator < 0 ? -static_cast<int64_t>(denominator) : denominator;
    int64_t result = (magnitude + divisor / 2) / divisor;
    if (negative) result = -result;
    // A true quotient of -1 returns the same value, so a caller cannot tell it from a failure by
    // the result alone.
    if (result > INT_MAX || result < INT_MIN) return -1;
    return static_cast<int>(result);
}

// The resolution indices report the size of the surface behind this context, which need not be the
// screen's. An index not listed gives 0, the same as a context that cannot be read.
int GetDeviceCaps(HDC dc, int index) {
    constexpr int HORZRES = 8, VERTRES = 10;
    DrawState state;
    if (!GdiState::Instance().ReadState(dc, &state)) return 0;
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case BITSPIXEL:
            return 16;
        case HORZRES:
            return state.surface->Width();
        case VERTRES:
            return state.surface->Height();
        default:
            return 0;
    }
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return GdiState::Instance().AddObject(GdiObjectData::Brush(color & 0xFFFFFF));
}

// PS_NULL is the one style told apart; any other hands on just its colour and width. A width of 0
// or less becomes 1.
HPEN CreatePen(int style, int width, COLORREF color) {
    return GdiState::Instance().AddObject(
        GdiObjectData::Pen(color & 0xFFFFFF, std::max(width, 1), style == PS_NULL));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (font == nullptr) return nullptr;
    // The face name is at most 31 units even when no terminator comes.
    std::u16string face;
    for (int i = 0; i < LF_FACESIZE - 1 && font->lfFaceName[i] != 0; ++i) {
        face.push_back(font->lfFaceName[i]);
    }
    // Height, weight and face name are all that is used of the LOGFONTW; italic, underline and the
    // quality fields have no effect. Weights from 600 up ask for bold, so 500 does not.
    auto instance = platform::FontEngine::Instance().Get(face, font->lfHeight, font->lfWeight >= 600);
    if (!instance) return nullptr;
    return GdiState::Instance().AddObject(GdiObjectData::Font(std::move(instance)));
}

HGDIOBJ GetStockObject(int which) {
    return GdiState::Instance().Stock(which);
}

BOOL DeleteObject(HGDIOBJ object) {
    return GdiState::Instance().DeleteObject(object);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return GdiState::Instance().Select(dc, object);
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    // This value is what the caller gets when the callback does not run.
    COLORREF previous = CLR_INVALID;
    GdiState::Instance().WithContext(dc, [&](platform::DeviceContextData& context) {
        previous = context.textColor;
        // Masking to 24 bits means a colour stored here can never equal CLR_INVALID, so that value
        // stays a clear sign of failure when it is returned as the previous colour.
        context.textColor = color & 0xFFFFFF;
    });
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    COLORREF previous = CLR_INVALID;
    GdiState::Instance().WithContext(dc, [&](platform::DeviceContextData& context) {
        previous = context.bkColor;
        context.bkColor = color & 0xFFFFFF;
    });
    return previous;
}

int SetBkMode(HDC dc, int mode) {
    // An unknown mode is turned away before the context is touched. Neither valid mode is 0, so 0
    // can stand for failure.
    if (mode != OPAQUE && mode != TRANSPARENT) return 0;
    int previous = 0;
    GdiState::Instance().WithContext(dc, [&](platform::DeviceContextData& context) {
        previous = context.bkMode;
        context.bkMode = mode;
    });
    return previous;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DrawState state;
    uint16_t color = 0;
    // The context supplies just the surface here; the colour comes from the brush argument, not
    // from the selected brush.
    if (rect == nullptr || !GdiState::Instance().ReadState(dc, &state)) return 0;
    if (!GdiState::Instance().ObjectColor(brush, GdiKind::Brush, &color)) {
        // The null brush paints nothing; anything that is not a brush is an error.
        return brush == GetStockObject(NULL_BRUSH) ? 1 : 0;
    }
    FillArea(*state.surface, rect->left, rect->top, rect->right, rect->bottom, color);
    return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DrawState state;
    if (!GdiState::Instance().ReadState(dc, &state)) return FALSE;
    // Corners may come in any order, unlike in FillRect, where a reversed rectangle paints nothing
    // and still returns 1.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    DisplaySurface& surface = *state.surface;
    if (!state.hasPen) {
        // Without an outline the filled area is one pixel smaller, as with a pen.
        if (state.hasBrush) FillArea(surface, left, top, right - 1, bottom - 1, state.brush);
        return TRUE;
    }
    // The outline is held to half the rectangle, rounded up, so a thick pen cannot spill over the
    // opposite edge. With pen width 10 and columns 0 to 5, w is 3: the strips 0-3 and 2-5 cover
    // everything and the inside is empty. Rounding down would leave the middle column to the
    // brush. An empty rectangle gives w = 0.
    const int64_t w = std::min<int64_t>(state.penWidth, (int64_t{right} - left + 1) / 2);
    const int64_t h = std::min<int64_t>(state.penWidth, (int64_t{bottom} - top + 1) / 2);
    if (state.hasBrush) FillArea(surface, left + w, top + h, right - w, bottom - h, state.brush);
    // The four strips overlap at the corners, which is harmless because they share one colour.
    FillArea(surface, left, top, right, top + h, state.pen);
    FillArea(surface, left, bottom - h, right, bottom, state.pen);
    FillArea(surface, left, top, left + w, bottom, state.pen);
    FillArea(surface, right - w, top, right, bottom, state.pen);
    return TRUE;
}

BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                  ULONG mode) {
    DrawState state;
    if (!GdiState::Instance().ReadState(dc, &state)) return FALSE;
    if (mode != GRADIENT_FILL_RECT_V && mode != GRADIENT_FILL_RECT_H) return FALSE;
    if (meshCount > 0 && (vertices == nullptr || mesh == nullptr)) return FALSE;
    DisplaySurface& surface = *state.surface;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    // All indices are checked before the first pixel is written, so a bad entry in the mesh leaves
    // the surface unchanged.
    for (ULONG i = 0; i < meshCount; ++i) {
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    }
    for (ULONG i = 0; i < meshCount; ++i) {
        const TRIVERTEX* a = &vertices[rects[i].UpperLeft];
        const TRIVERTEX* b = &vertices[rects[i].LowerRight];
        // The two vertices may be any pair of opposite corners: the extents are sorted here, apart
        // from the choice of which colour comes first.
        const int64_t left = std::min(a->x, b->x), right = std::max(a->x, b->x);
        const int64_t top = std::min(a->y, b->y), bottom = std::max(a->y, b->y);
        // The colour runs from the vertex at the start of the shading direction.
        const bool vertical = mode == GRADIENT_FILL_RECT_V;
        const TRIVERTEX* from = (vertical ? a->y <= b->y : a->x <= b->x) ? a : b;
        const TRIVERTEX* to = from == a ? b : a;
        const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(right, surface.Width());
        const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(bottom, surface.Height());
        // Passing this test also proves that the unclipped rectangle has a width and a height, so
        // steps below is at least 1.
        if (x0 >= x1 || y0 >= y1) continue;
        // Steps are counted over the unclipped rectangle, so cutting it at the surface edge does
        // not shift the shading. With rows -10 to 10, the first visible row 0 is step 10 of 20,
        // halfway between the colours.
        const int64_t steps = vertical ? bottom - top : right - left;
        if (vertical) {
            for (int64_t y = y0; y < y1; ++y) {
                const int64_t step = y - top;
                const uint16_t color = Rgb565FromChannels(Blend(from->Red, to->Red, step, steps),
                                                          Blend(from->Green, to->Green, step, steps),
                                                          Blend(from->Blue, to->Blue, step, steps));
                std::fill_n(surface.Row(static_cast<int>(y)) + x0, x1 - x0, color);
            }
        } else {
            for (int64_t y = y0; y < y1; ++y) {
                uint16_t* row = surface.Row(static_cast<int>(y));
                for (int64_t x = x0; x < x1; ++x) {
                    // step stops at steps - 1, so the last column comes close to the end colour
                    // without quite reaching it; the vertical case does the same with its last
                    // row.
                    const int64_t step = x - left;
                    row[x] = Rgb565FromChannels(Blend(from->Red, to->Red, step, steps),
                                                Blend(from->Green, to->Green, step, steps),
                                                Blend(from->Blue, to->Blue, step, steps));
                }
            }
        }
    }
    return TRUE;
}
