// Drawing on a surface's drawing context (DisplaySurface::GetDC): solid fills, outlines,
// fonts and text laid out as DrawTextW lays it out, and two-stop gradients.
//
// Text is rendered without anti-aliasing: every glyph pixel is exactly the text colour,
// so a colour key around the text stays exact. Fonts are found by family name through
// fontconfig; a character the face lacks is taken from a face that has it.
// The screen has 96 dots per inch.
#pragma once

#include "platform/Api.h"
#include "platform/gdi/Display.h"
#include "platform/window/Window.h"

// Brushes, pens and fonts share one handle type (HBRUSH is declared in Window.h).
using HGDIOBJ = GdiObject*;
using HPEN = GdiObject*;
using HFONT = GdiObject*;
using COLOR16 = uint16_t;
using ULONG = uint32_t;

constexpr int LF_FACESIZE = 32;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int BITSPIXEL = 12;
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
constexpr int TRANSPARENT = 1;  // background modes
constexpr int OPAQUE = 2;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Stock objects (never deleted).
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

// DrawTextW formats. Lines break only at CR LF; there is no word wrapping.
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;  // only with DT_SINGLELINE
constexpr UINT DT_BOTTOM = 0x8;   // only with DT_SINGLELINE
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;

constexpr ULONG GRADIENT_FILL_RECT_H = 0;
constexpr ULONG GRADIENT_FILL_RECT_V = 1;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

struct LOGFONTW {
    LONG lfHeight;  // < 0: character (em) height in pixels; > 0: cell height; 0: default
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char16_t lfFaceName[LF_FACESIZE];  // empty: the default face (a sans with CJK glyphs)
};

struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;  // 16-bit channels: the COLORREF byte shifted left by 8
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};

struct GRADIENT_RECT {
    ULONG UpperLeft;  // vertex indices
    ULONG LowerRight;
};

// number * numerator / denominator rounded to nearest (halves away from zero);
// -1 when denominator is 0 or the result does not fit.
PLATFORM_API int MulDiv(int number, int numerator, int denominator);
// LOGPIXELSX/LOGPIXELSY: 96; BITSPIXEL: 16.
PLATFORM_API int GetDeviceCaps(HDC dc, int index);

PLATFORM_API HBRUSH CreateSolidBrush(COLORREF color);
PLATFORM_API HPEN CreatePen(int style, int width, COLORREF color);
// Null when no usable font face exists on the host at all.
PLATFORM_API HFONT CreateFontIndirectW(const LOGFONTW* font);
PLATFORM_API HGDIOBJ GetStockObject(int which);
// A selected object may be deleted; the context then draws as if none were selected.
PLATFORM_API BOOL DeleteObject(HGDIOBJ object);
// Returns the previously selected object of the same kind (null on failure).
// A fresh context has the white brush, the black pen and the default font selected.
PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

// Previous values; CLR_INVALID / 0 for an unknown context. Defaults: black text,
// white background, OPAQUE (the background colour fills the text's line cells).
PLATFORM_API COLORREF SetTextColor(HDC dc, COLORREF color);
PLATFORM_API COLORREF SetBkColor(HDC dc, COLORREF color);
PLATFORM_API int SetBkMode(HDC dc, int mode);

// Fills rect (right and bottom exclusive) with the brush.
PLATFORM_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A one-pixel outline of (left, top)-(right-1, bottom-1) in the selected pen, the inside
// filled with the selected brush.
PLATFORM_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

// Draws count units of text (-1: up to the terminating zero) into rect with the
// selected font: lines split at CR LF, each aligned by DT_CENTER / DT_RIGHT, starting
// at the top (DT_VCENTER / DT_BOTTOM act only with DT_SINGLELINE), clipped to rect.
// DT_CALCRECT draws nothing and sets rect's right and bottom to the text's extent.
// Returns the height of the text in pixels, 0 on failure.
PLATFORM_API int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, UINT format);

// mesh: count GRADIENT_RECTs; each rectangle between its two vertices is shaded
// linearly from the upper vertex's colour (first row) towards the lower vertex's
// colour (GRADIENT_FILL_RECT_V), or from left to right (GRADIENT_FILL_RECT_H).
PLATFORM_API BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh,
                               ULONG meshCount, ULONG mode);
