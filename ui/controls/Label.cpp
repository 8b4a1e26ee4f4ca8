/*
 * Renders a text into an off-screen keyed surface and copies that over the window background each
 * time the control has to be redrawn. Load makes the surface first because the font is created
 * against it. SetText only stores the string and invalidates, so the rendering waits for the next
 * Draw.
 */
#include "ui/controls/Label.h"

#include "platform/gdi/Draw.h"
#include "ui/shell/SkinFont.h"

void CLabel::Load() {
    CControlBase::Load();
    if (!surface_.Create(app_, Width(), Height())) {
        visible_ = 0;
        return;
    }
    color_ = ParseColor(Attribute(u"Color"));
    font_ = CreateSkinFont(surface_.Get(), Attribute(u"Font"), ParseSkinInt(Attribute(u"FontSize")));
    format_ = ParseTextAlign(Attribute(u"Align"), Attribute(u"VAlign"));
}

void CLabel::SetText(const char16_t* newText) {
    text_ = newText ? newText : u"";
    Invalidate();
}

void CLabel::RenderText() {
    HDC dc = nullptr;
    if (FAILED(surface_.Get()->GetDC(&dc))) return;
    surface_.Clear(dc);
    SetTextColor(dc, color_);
    // The cells behind the letters get the key colour too, so the keyed copy leaves them out.
    SetBkColor(dc, kKeyColor);
    HGDIOBJ previousFont = font_ ? SelectObject(dc, font_.get()) : nullptr;
    RECT local{0, 0, surface_.Width(), surface_.Height()};
    DrawTextW(dc, text_.c_str(), -1, &local, format_);
    if (previousFont) SelectObject(dc, previousFont);
    surface_.Get()->ReleaseDC(dc);
}

void CLabel::Draw(DisplaySurface* frame) {
    // A label made visible by the host after its surface could not be made has nothing to show.
    if (!NeedsDraw() || !surface_.Get()) return;
    RenderText();
    app_->DrawBackground(frame, rect_);
    surface_.CopyTo(frame, rect_.left, rect_.top);
    FinishDraw();
}
