#include "ui/controls/HSlider.h"

#include <algorithm>
#include <cstdint>

#include "ui/controls/ControlMath.h"

namespace {

// Any of left, top, right, bottom nonzero; the image index does not count.
bool IsPresent(const ImageRef& ref) {
    return ref.left != 0 || ref.top != 0 || ref.right != 0 || ref.bottom != 0;
}

struct Size {
    int32_t width = 0;
    int32_t height = 0;
};

// A picture of negative extent has no size at all.
Size SizeOf(const ImageRef& ref) {
    return {std::max(0, ClampedExtent(ref.left, ref.right)), std::max(0, ClampedExtent(ref.top, ref.bottom))};
}

RECT CentredIn(int32_t w, int32_t h, Size size) {
    const int32_t left = SaturateToInt((int64_t{w} - size.width) / 2);
    const int32_t top = SaturateToInt((int64_t{h} - size.height) / 2);
    return {left, top, SaturateToInt(int64_t{left} + size.width), SaturateToInt(int64_t{top} + size.height)};
}

}  // namespace

void CHSlider::Load() {
    CControlBase::Load();
    const int32_t w = Width();
    const int32_t h = Height();
    if (!surface_.Create(app_, w, h)) {
        visible_ = 0;
        return;
    }
    barImage_ = ParseImageRef(Attribute(u"BarImage"));
    fillImage_ = ParseImageRef(Attribute(u"FillImage"));
    thumbImage_ = ParseImageRef(Attribute(u"ThumbImage"));
    thumbImage2_ = ParseImageRef(Attribute(u"ThumbImage2"));

    // Without a bar or fill picture the bar is an empty strip in the middle: nothing to
    // fill, and every pointer position maps to the range's lower end.
    Size bar;
    if (IsPresent(barImage_)) {
        bar = SizeOf(barImage_);
    } else if (IsPresent(fillImage_)) {
        bar = SizeOf(fillImage_);
    }
    barRect_ = CentredIn(w, h, bar);

    if (IsPresent(thumbImage_)) {
        thumbRect_ = CentredIn(w, h, SizeOf(thumbImage_));
    } else if (IsPresent(thumbImage2_)) {
        thumbRect_ = CentredIn(w, h, SizeOf(thumbImage2_));
    }
}

void CHSlider::SetRange(int newMin, int newMax) {
    min_ = newMin;
    max_ = newMax;
    Invalidate();
}

void CHSlider::GetRange(int* outMin, int* outMax) {
    if (outMin) *outMin = min_;
    if (outMax) *outMax = max_;
}

void CHSlider::SetPos(int value) {
    if (held_) return;
    pos_ = static_cast<int32_t>(ClampToRange(value, min_, max_));
    Invalidate();
}

void CHSlider::MapPointer(const POINT& point) {
    const int64_t barWidth = int64_t{barRect_.right} - barRect_.left;
    int64_t value = min_;
    if (barWidth > 0) {
        // Off the bar the position is at an end anyway; limiting the offset to the bar keeps
        // the product within 64 bits for any skin and range.
        const int64_t offset = ClampToRange(int64_t{point.x} - barRect_.left - rect_.left, 0, barWidth);
        value = min_ + offset * (int64_t{max_} - min_) / barWidth;
    }
    pos_ = static_cast<int32_t>(ClampToRange(value, min_, max_));
    CallHandler(trackHandler_);
    Invalidate();
}

int CHSlider::OnMouse(UINT message, UINT, const POINT* point) {
    if (!enabled_) return 0;
    switch (message) {
        case WM_LBUTTONDOWN:
            held_ = 1;
            MapPointer(*point);
            return 1;
        case WM_MOUSEMOVE:
            if (held_) MapPointer(*point);
            return 1;
        case WM_LBUTTONUP:
            held_ = 0;
            MapPointer(*point);
            CallHandler(changeHandler_);
            return 1;
        default:
            return 0;
    }
}

// An empty range shows an empty bar; a position outside the range (possible between
// SetRange and the next SetPos) fills no less than nothing and no more than the bar.
int CHSlider::FillWidth() const {
    const int64_t barWidth = int64_t{barRect_.right} - barRect_.left;
    const int64_t span = int64_t{max_} - min_;
    if (span == 0 || barWidth <= 0) return 0;
    const int64_t fill = (int64_t{pos_} - min_) * barWidth / span;
    return static_cast<int>(ClampToRange(fill, 0, barWidth));
}

void CHSlider::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    surface_.Clear();
    if (IsPresent(barImage_)) app_->DrawImage(surface_.Get(), barRect_, barImage_);

    const int fill = FillWidth();
    if (IsPresent(fillImage_) && fill > 0) {
        app_->DrawImage(surface_.Get(), {barRect_.left, barRect_.top, barRect_.left + fill, barRect_.bottom},
                        fillImage_);
    }

    const ImageRef& thumb = held_ ? thumbImage2_ : thumbImage_;
    if (IsPresent(thumb)) {
        const int32_t thumbWidth = thumbRect_.right - thumbRect_.left;
        const int32_t x = SaturateToInt(int64_t{barRect_.left} + fill - thumbWidth / 2);
        app_->DrawImage(surface_.Get(),
                        {x, thumbRect_.top, SaturateToInt(int64_t{x} + thumbWidth), thumbRect_.bottom},
                        thumb);
    }

    app_->DrawBackground(frame, rect_);
    surface_.CopyTo(frame, rect_.left, rect_.top);
    FinishDraw();
}
