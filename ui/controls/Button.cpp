#include "ui/controls/Button.h"

#include "platform/window/Window.h"

void CButton::SetEnabled(int flag) {
    enabled = flag;
    look = flag ? RestingLook() : kDisabled;
    Invalidate();
}

void CButton::Load() {
    CControlBase::Load();
    normalImage = ParseImageRef(Attribute(u"NormalImage"));
    downImage = ParseImageRef(Attribute(u"DownImage"));
    disableImage = ParseImageRef(Attribute(u"DisableImage"));
    look = kNormal;
}

void CButton::Draw(DisplaySurface* surface) {
    if (!NeedsDraw()) return;
    // The background first, so transparent parts of the picture show it.
    app->DrawBackground(surface, rect);
    const ImageRef& picture = look == kDown ? downImage : look == kDisabled ? disableImage : normalImage;
    app->DrawImage(surface, rect, picture);
    FinishDraw();
}

int CButton::OnMouse(UINT message, UINT, const POINT*) {
    if (!enabled) return 0;
    if (message == WM_LBUTTONDOWN) {
        look = kDown;
        Invalidate();
        return 1;
    }
    if (message != WM_LBUTTONUP) return 0;
    // The release counts wherever the pointer is: the scene holds it from the press.
    if (!toggle) {
        look = kNormal;
    } else if (latched) {
        latched = 0;
        look = kNormal;
    } else {
        latched = 1;
        look = kDown;
    }
    // Marked before the handler runs, so the handler may hide or show buttons freely.
    Invalidate();
    CallHandler(clickHandler);
    return 1;
}

void CButton::SetLatched(int flag) {
    if (!toggle || flag == latched) return;
    latched = flag;
    if (look != kDisabled) look = latched ? kDown : kNormal;
    Invalidate();
}
