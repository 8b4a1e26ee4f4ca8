#include "ui/controls/Label.h"

#include "platform/gdi/Draw.h"
#include "platform/window/Window.h"
#include "ui/shell/SkinFont.h"

namespace {

// The colour key of the label's own surface: everything but the glyphs.
constexpr COLORREF kKeyColor = 0xFF00FF;

}  // namespace

void CLabel::Load() {
    CControlBase::Load();
    if (!app_->CreateOffscreenSurface(Width(), Height(), &surface_)) {
        visible_ = 0;
        return;
    }
    app_->SetSourceColorKey(surface_.get(), kKeyColor);
    clearBrush_.reset(CreateSolidBrush(kKeyColor));
    color_ = ParseColor(Attribute(u"Color"));
    font_ = CreateSkinFont(surface_.get(), Attribute(u"Font"), ParseSkinInt(Attribute(u"FontSize")));
    format_ = ParseTextAlign(Attribute(u"Align"), Attribute(u"VAlign"));
}

void CLabel::SetText(const char16_t* newText) {
    text_ = newText ? newText : u"";
    Invalidate();
}

void CLabel::RenderText() {
    HDC dc = nullptr;
    if (FAILED(surface_->GetDC(&dc))) return;
    RECT local{0, 0, surface_->Width(), surface_->Height()};
    FillRect(dc, &local, clearBrush_.get());
    SetTextColor(dc, color_);
    SetBkColor(dc, kKeyColor);
    HGDIOBJ previousFont = font_ ? SelectObject(dc, font_.get()) : nullptr;
    DrawTextW(dc, text_.c_str(), -1, &local, format_);
    if (previousFont) SelectObject(dc, previousFont);
    surface_->ReleaseDC(dc);
}

void CLabel::Draw(DisplaySurface* frame) {
    // A label made visible by the host after its surface could not be made has nothing to show.
    if (!NeedsDraw() || !surface_) return;
    RenderText();
    app_->DrawBackground(frame, rect_);
    frame->Blt(&rect_, surface_.get(), nullptr, DDBLT_KEYSRC);
    FinishDraw();
}

int CLabel::OnMouse(UINT message, UINT, const POINT*) {
    if (!enabled_ || message != WM_LBUTTONUP) return 0;
    CallHandler(clickHandler_);
    return 1;
}
