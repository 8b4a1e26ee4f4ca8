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
    if (!app->CreateOffscreenSurface(Width(), Height(), &surface)) {
        visible = 0;
        return;
    }
    app->SetSourceColorKey(surface.get(), kKeyColor);
    clearBrush.reset(CreateSolidBrush(kKeyColor));
    color = ParseColor(Attribute(u"Color"));
    font = CreateSkinFont(surface.get(), Attribute(u"Font"), ParseSkinInt(Attribute(u"FontSize")));
    format = ParseTextAlign(Attribute(u"Align"), Attribute(u"VAlign"));
}

void CLabel::SetText(const char16_t* newText) {
    text = newText ? newText : u"";
    Invalidate();
}

void CLabel::RenderText() {
    HDC dc = nullptr;
    if (FAILED(surface->GetDC(&dc))) return;
    RECT local{0, 0, surface->Width(), surface->Height()};
    FillRect(dc, &local, clearBrush.get());
    SetTextColor(dc, color);
    SetBkColor(dc, kKeyColor);
    HGDIOBJ previousFont = font ? SelectObject(dc, font.get()) : nullptr;
    DrawTextW(dc, text.c_str(), -1, &local, format);
    if (previousFont) SelectObject(dc, previousFont);
    surface->ReleaseDC(dc);
}

void CLabel::Draw(DisplaySurface* frame) {
    // A label made visible by the host after its surface could not be made has nothing to show.
    if (!NeedsDraw() || !surface) return;
    RenderText();
    app->DrawBackground(frame, rect);
    frame->Blt(&rect, surface.get(), nullptr, DDBLT_KEYSRC);
    FinishDraw();
}

int CLabel::OnMouse(UINT message, UINT, const POINT*) {
    if (!enabled || message != WM_LBUTTONUP) return 0;
    CallHandler(clickHandler);
    return 1;
}
