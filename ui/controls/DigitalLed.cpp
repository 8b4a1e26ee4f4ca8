/*
 * Builds the text as a row of glyph pictures on a private surface and then lays that over the
 * background. SetText only stores the text and asks for a redraw; Draw clears the surface,
 * composes the glyphs in surface coordinates and copies the result to the control's place in the
 * frame. Load must have created the surface first; when that fails the control is hidden.
 */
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
    digitImage_ = ParseImageRef(Attribute(u"DigitalImage"));
    if (!surface_.Create(app_, Width(), Height())) {
        visible_ = 0;
        return;
    }
    format_ = ParseTextAlign(Attribute(u"Align"), Attribute(u"VAlign"));
}

void CDigitalLed::SetText(const char16_t* newText) {
    text_ = newText ? newText : u"";
    Invalidate();
}

void CDigitalLed::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    surface_.Clear();
    ComposeGlyphs();
    app_->DrawBackground(frame, rect_);
    surface_.CopyTo(frame, rect_.left, rect_.top);
    FinishDraw();
}

// Placement in 64-bit arithmetic, so a text wider than the display starts left of it
// (also when centred) instead of wrapping around. A glyph partly inside the display shows
// its inside part: the copy onto the control's own surface cuts it at the edges.
void CDigitalLed::ComposeGlyphs() {
    const int64_t stripWidth = int64_t{digitImage_.right} - digitImage_.left;
    // Integer division: a strip 125 wide gives glyphs of 10 and leaves its last 5 columns unused.
    const int64_t glyphWidth = stripWidth / kGlyphCount;
    const int64_t glyphHeight = int64_t{digitImage_.bottom} - digitImage_.top;
    if (glyphWidth <= 0 || glyphHeight <= 0) return;
    const int64_t w = surface_.Width();
    const int64_t h = surface_.Height();
    const int64_t textWidth = glyphWidth * static_cast<int64_t>(text_.size());

    int64_t x = 0;
    if (format_ & TextAlign::Center) {
        // A display 100 wide with 13 glyphs of 10 starts at (100 - 130) / 2 = -15, so the first
        // glyph is skipped and the second loses its left half.
        x = (w - textWidth) / 2;
    } else if (format_ & TextAlign::Right) {
        x = w - textWidth;
    }
    int64_t y = 0;
    if (format_ & TextAlign::Middle) {
        // The shift rounds down where a division would round toward zero: a height of 10 with a
        // glyph of 13 gives -2, not -1.
        y = (h - glyphHeight) >> 1;
    } else if (format_ & TextAlign::Bottom) {
        y = h - glyphHeight;
    }

    for (char16_t c : text_) {
        if (x >= w) break;
        if (x + glyphWidth > 0) {
            const int64_t index = GlyphIndex(c);
            ImageRef glyph = digitImage_;
            glyph.left = SaturateToInt(digitImage_.left + glyphWidth * index);
            glyph.right = SaturateToInt(digitImage_.left + glyphWidth * (index + 1));
            const RECT at{SaturateToInt(x), SaturateToInt(y), SaturateToInt(x + glyphWidth),
                          SaturateToInt(y + glyphHeight)};
            app_->DrawImage(surface_.Get(), at, glyph);
        }
        x += glyphWidth;
    }
}
