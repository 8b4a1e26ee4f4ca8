#include "ui/controls/Button.h"

#include "platform/window/Window.h"

void CButton::SetEnabled(int flag) {
    enabled_ = flag;
    look_ = flag ? RestingLook() : kDisabled;
    Invalidate();
}

void CButton::Load() {
    CControlBase::Load();
    normalImage_ = ParseImageRef(Attribute(u"NormalImage"));
    downImage_ = ParseImageRef(Attribute(u"DownImage"));
    disableImage_ = ParseImageRef(Attribute(u"DisableImage"));
    look_ = kNormal;
}

void CButton::Draw(DisplaySurface* surface) {
    if (!NeedsDraw()) return;
    // The background first, so transparent parts of the picture show it.
    app_->DrawBackground(surface, rect_);
    const ImageRef& picture = look_ == kDown ? downImage_ : look_ == kDisabled ? disableImage_ : normalImage_;
    app_->DrawImage(surface, rect_, picture);
    FinishDraw();
}

int CButton::OnMouse(UINT message, UINT, const POINT*) {
    if (!enabled_) return 0;
    // A quick second tap arrives as a double click; on a button it is a press like any
    // other, or the second of two quick taps (Pause then Play, Next twice) would be lost.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        look_ = kDown;
        Invalidate();
        return 1;
    }
    if (message != WM_LBUTTONUP) return 0;
    // The release counts wherever the pointer is: the scene holds it from the press.
    if (!toggle_) {
        look_ = kNormal;
    } else if (latched_) {
        latched_ = 0;
        look_ = kNormal;
    } else {
        latched_ = 1;
        look_ = kDown;
    }
    // Marked before the handler runs, so the handler may hide or show buttons freely.
    Invalidate();
    CallHandler(clickHandler_);
    return 1;
}

void CButton::SetLatched(int flag) {
    if (!toggle_ || flag == latched_) return;
    latched_ = flag;
    if (look_ != kDisabled) look_ = latched_ ? kDown : kNormal;
    Invalidate();
}
