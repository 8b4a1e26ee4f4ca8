#include "ui/controls/Toolbar.h"

#include <algorithm>
#include <cstdint>

#include "ui/controls/ControlMath.h"

void CToolbar::Load() {
    CControlBase::Load();
    normalImage = ParseImageRef(Attribute(u"NormalImage"));
    hotImage = ParseImageRef(Attribute(u"HotImage"));
    // A count of 0 or less (or none) makes a toolbar without buttons: it shows its normal
    // picture and no tap changes anything.
    count = std::clamp(ParseSkinInt(Attribute(u"ButtonCount")), 0, kMaxButtons);
    buttonWidth = count > 0 ? ClampedExtent(hotImage.left, hotImage.right) / count : 0;

    slices.assign(static_cast<size_t>(count), hotImage);
    for (int32_t i = 0; i < count; ++i) {
        slices[static_cast<size_t>(i)].left =
            SaturateToInt(int64_t{hotImage.left} + int64_t{i} * buttonWidth);
        slices[static_cast<size_t>(i)].right =
            SaturateToInt(int64_t{hotImage.left} + (int64_t{i} + 1) * buttonWidth);
    }
    states.assign(static_cast<size_t>(count), 0);
}

void CToolbar::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    app->DrawBackground(frame, rect);
    app->DrawImage(frame, rect, normalImage);
    if (buttonWidth > 0) {
        for (int32_t i = 0; i < count; ++i) {
            if (!states[static_cast<size_t>(i)]) continue;
            const int64_t left = int64_t{rect.left} + int64_t{i} * buttonWidth;
            if (left >= rect.right) break;
            const RECT at{SaturateToInt(left), rect.top, SaturateToInt(left + buttonWidth), rect.bottom};
            app->DrawImage(frame, at, slices[static_cast<size_t>(i)]);
        }
    }
    FinishDraw();
}

// Buttons of no width (a hot picture narrower than the count) cannot be hit.
int CToolbar::ButtonAt(int x) const {
    if (buttonWidth <= 0 || x < 0) return -1;
    int64_t index = x / buttonWidth;
    if (index > 0 && x % buttonWidth == 0) --index;
    return index < count ? static_cast<int>(index) : -1;
}

int CToolbar::OnMouse(UINT message, UINT, const POINT* point) {
    if (!enabled || message != WM_LBUTTONUP) return 0;
    const int i = ButtonAt(SaturateToInt(int64_t{point->x} - rect.left));
    if (i < 0) return 1;
    int32_t& state = states[static_cast<size_t>(i)];
    state = SaturateToInt(1 - int64_t{state});
    clicked = i;
    Invalidate();
    CallHandler(handler_);
    return 1;
}

// Indexes outside the buttons name nothing: setting one changes nothing, reading one
// answers 0 (off).
void CToolbar::SetButtonState(int index, int state) {
    if (!IsButton(index)) return;
    states[static_cast<size_t>(index)] = state;
    Invalidate();
}

int CToolbar::GetButtonState(int index) {
    return IsButton(index) ? states[static_cast<size_t>(index)] : 0;
}
