#include "ui/controls/DigitalLed.h"

#include <cstdint>

#include "ui/controls/ControlMath.h"

namespace {

constexpr int kGlyphCount = 12;

}  // namespace

int CDigitalLed::GlyphIndex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c == u':') return 10;
    if (c == u'-') return 11;
    return 0;
}

void CDigitalLed::Load() {
    CControlBase::Load();
    digitImage = ParseImageRef(Attribute(u"DigitalImage"));
    if (!surface.Create(app, Width(), Height())) {
        visible = 0;
        return;
    }
    format = ParseTextAlign(Attribute(u"Align"), Attribute(u"VAlign"));
}

void CDigitalLed::SetText(const char16_t* newText) {
    text = newText ? newText : u"";
    Invalidate();
}

void CDigitalLed::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    surface.Clear();
    ComposeGlyphs();
    app->DrawBackground(frame, rect);
    surface.CopyTo(frame, rect.left, rect.top);
    FinishDraw();
}

// Placement in 64-bit arithmetic, so a text wider than the display starts left of it
// (also when centred) instead of wrapping around; only glyphs lying wholly inside the
// display are drawn.
void CDigitalLed::ComposeGlyphs() {
    const int64_t stripWidth = int64_t{digitImage.right} - digitImage.left;
    const int64_t glyphWidth = stripWidth / kGlyphCount;
    const int64_t glyphHeight = int64_t{digitImage.bottom} - digitImage.top;
    if (glyphWidth <= 0 || glyphHeight <= 0) return;
    const int64_t w = surface.Width();
    const int64_t h = surface.Height();
    const int64_t textWidth = glyphWidth * static_cast<int64_t>(text.size());

    int64_t x = 0;
    if (format & TextAlign::Center) {
        x = (w - textWidth) / 2;
    } else if (format & TextAlign::Right) {
        x = w - textWidth;
    }
    int64_t y = 0;
    if (format & TextAlign::Middle) {
        y = (h - glyphHeight) >> 1;
    } else if (format & TextAlign::Bottom) {
        y = h - glyphHeight;
    }

    for (char16_t c : text) {
        if (x >= w) break;
        if (x >= 0 && x + glyphWidth <= w) {
            const int64_t index = GlyphIndex(c);
            ImageRef glyph = digitImage;
            glyph.left = SaturateToInt(digitImage.left + glyphWidth * index);
            glyph.right = SaturateToInt(digitImage.left + glyphWidth * (index + 1));
            const RECT at{SaturateToInt(x), SaturateToInt(y), SaturateToInt(x + glyphWidth),
                          SaturateToInt(y + glyphHeight)};
            app->DrawImage(surface.Get(), at, glyph);
        }
        x += glyphWidth;
    }
}

int CDigitalLed::OnMouse(UINT message, UINT, const POINT*) {
    if (!enabled || message != WM_LBUTTONUP) return 0;
    CallHandler(clickHandler);
    return 1;
}
