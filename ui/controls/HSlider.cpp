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
    if (!surface.Create(app, w, h)) {
        visible = 0;
        return;
    }
    barImage = ParseImageRef(Attribute(u"BarImage"));
    fillImage = ParseImageRef(Attribute(u"FillImage"));
    thumbImage = ParseImageRef(Attribute(u"ThumbImage"));
    thumbImage2 = ParseImageRef(Attribute(u"ThumbImage2"));

    // Without a bar or fill picture the bar is an empty strip in the middle: nothing to
    // fill, and every pointer position maps to the range's lower end.
    Size bar;
    if (IsPresent(barImage)) {
        bar = SizeOf(barImage);
    } else if (IsPresent(fillImage)) {
        bar = SizeOf(fillImage);
    }
    barRect = CentredIn(w, h, bar);

    if (IsPresent(thumbImage)) {
        thumbRect = CentredIn(w, h, SizeOf(thumbImage));
    } else if (IsPresent(thumbImage2)) {
        thumbRect = CentredIn(w, h, SizeOf(thumbImage2));
    }
}

void CHSlider::SetRange(int newMin, int newMax) {
    min = newMin;
    max = newMax;
    Invalidate();
}

void CHSlider::GetRange(int* outMin, int* outMax) {
    if (outMin) *outMin = min;
    if (outMax) *outMax = max;
}

void CHSlider::SetPos(int value) {
    if (held) return;
    pos = static_cast<int32_t>(ClampToRange(value, min, max));
    Invalidate();
}

void CHSlider::MapPointer(const POINT& point) {
    const int64_t barWidth = int64_t{barRect.right} - barRect.left;
    int64_t value = min;
    if (barWidth > 0) {
        // Off the bar the position is at an end anyway; limiting the offset to the bar keeps
        // the product within 64 bits for any skin and range.
        const int64_t offset = ClampToRange(int64_t{point.x} - barRect.left - rect.left, 0, barWidth);
        value = min + offset * (int64_t{max} - min) / barWidth;
    }
    pos = static_cast<int32_t>(ClampToRange(value, min, max));
    CallHandler(trackHandler);
    Invalidate();
}

int CHSlider::OnMouse(UINT message, UINT, const POINT* point) {
    if (!enabled) return 0;
    switch (message) {
        case WM_LBUTTONDOWN:
            held = 1;
            MapPointer(*point);
            return 1;
        case WM_MOUSEMOVE:
            if (held) MapPointer(*point);
            return 1;
        case WM_LBUTTONUP:
            held = 0;
            MapPointer(*point);
            CallHandler(changeHandler);
            return 1;
        default:
            return 0;
    }
}

// An empty range shows an empty bar; a position outside the range (possible between
// SetRange and the next SetPos) fills no less than nothing and no more than the bar.
int CHSlider::FillWidth() const {
    const int64_t barWidth = int64_t{barRect.right} - barRect.left;
    const int64_t span = int64_t{max} - min;
    if (span == 0 || barWidth <= 0) return 0;
    const int64_t fill = (int64_t{pos} - min) * barWidth / span;
    return static_cast<int>(ClampToRange(fill, 0, barWidth));
}

void CHSlider::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    surface.Clear();
    if (IsPresent(barImage)) app->DrawImage(surface.Get(), barRect, barImage);

    const int fill = FillWidth();
    if (IsPresent(fillImage) && fill > 0) {
        app->DrawImage(surface.Get(), {barRect.left, barRect.top, barRect.left + fill, barRect.bottom},
                       fillImage);
    }

    const ImageRef& thumb = held ? thumbImage2 : thumbImage;
    if (IsPresent(thumb)) {
        const int32_t thumbWidth = thumbRect.right - thumbRect.left;
        const int32_t x = SaturateToInt(int64_t{barRect.left} + fill - thumbWidth / 2);
        app->DrawImage(surface.Get(),
                       {x, thumbRect.top, SaturateToInt(int64_t{x} + thumbWidth), thumbRect.bottom}, thumb);
    }

    app->DrawBackground(frame, rect);
    surface.CopyTo(frame, rect.left, rect.top);
    FinishDraw();
}
