#include "ui/controls/Toolbar.h"

#include <algorithm>
#include <cstdint>

#include "ui/controls/ControlMath.h"

void CToolbar::Load() {
    CControlBase::Load();
    normalImage_ = ParseImageRef(Attribute(u"NormalImage"));
    hotImage_ = ParseImageRef(Attribute(u"HotImage"));
    // A count of 0 or less (or none) makes a toolbar without buttons: it shows its normal
    // picture and no tap changes anything.
    count_ = std::clamp(ParseSkinInt(Attribute(u"ButtonCount")), 0, kMaxButtons);
    buttonWidth_ = count_ > 0 ? ClampedExtent(hotImage_.left, hotImage_.right) / count_ : 0;

    slices_.assign(static_cast<size_t>(count_), hotImage_);
    for (int32_t i = 0; i < count_; ++i) {
        slices_[static_cast<size_t>(i)].left =
            SaturateToInt(int64_t{hotImage_.left} + int64_t{i} * buttonWidth_);
        slices_[static_cast<size_t>(i)].right =
            SaturateToInt(int64_t{hotImage_.left} + (int64_t{i} + 1) * buttonWidth_);
    }
    states_.assign(static_cast<size_t>(count_), 0);
}

void CToolbar::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    app_->DrawBackground(frame, rect_);
    app_->DrawImage(frame, rect_, normalImage_);
    if (buttonWidth_ > 0) {
        for (int32_t i = 0; i < count_; ++i) {
            if (!states_[static_cast<size_t>(i)]) continue;
            const int64_t left = int64_t{rect_.left} + int64_t{i} * buttonWidth_;
            if (left >= rect_.right) break;
            // A slice straddling the right edge shows only its part inside the toolbar.
            const int64_t right = std::min<int64_t>(left + buttonWidth_, rect_.right);
            const RECT at{SaturateToInt(left), rect_.top, SaturateToInt(right), rect_.bottom};
            app_->DrawImage(frame, at, slices_[static_cast<size_t>(i)]);
        }
    }
    FinishDraw();
}

// Buttons of no width (a hot picture narrower than the count) cannot be hit.
int CToolbar::ButtonAt(int x) const {
    if (buttonWidth_ <= 0 || x < 0) return -1;
    int64_t index = x / buttonWidth_;
    if (index > 0 && x % buttonWidth_ == 0) --index;
    return index < count_ ? static_cast<int>(index) : -1;
}

int CToolbar::OnMouse(UINT message, UINT, const POINT* point) {
    if (!enabled_ || message != WM_LBUTTONUP) return 0;
    const int i = ButtonAt(SaturateToInt(int64_t{point->x} - rect_.left));
    if (i < 0) return 1;
    int32_t& state = states_[static_cast<size_t>(i)];
    state = SaturateToInt(1 - int64_t{state});
    clicked_ = i;
    Invalidate();
    CallHandler(handler_);
    return 1;
}

// Indexes outside the buttons name nothing: setting one changes nothing, reading one
// answers 0 (off).
void CToolbar::SetButtonState(int index, int state) {
    if (!IsButton(index)) return;
    states_[static_cast<size_t>(index)] = state;
    Invalidate();
}

int CToolbar::GetButtonState(int index) {
    return IsButton(index) ? states_[static_cast<size_t>(index)] : 0;
}
