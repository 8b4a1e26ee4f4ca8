#include "ui/controls/ScrollLabel.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Draw.h"
#include "ui/controls/ControlMath.h"
#include "ui/shell/SkinFont.h"

namespace {

// A line is as high as this character of the font.
constexpr char16_t kMeasureText[] = u"\u963F";

}  // namespace

void CScrollLabel::Load() {
    CControlBase::Load();
    pause_ = ParseSkinInt(Attribute(u"Interval"));
    // Rolling backwards would move the window above the text: a negative speed rolls in
    // place, as 0 does.
    speed_ = std::max(0, ParseSkinInt(Attribute(u"Speed")));
    if (!textSurface_.Create(app_, Width(), Height())) {
        visible_ = 0;
        return;
    }
    color_ = ParseColor(Attribute(u"Color"));
    font_ = CreateSkinFont(textSurface_.Get(), Attribute(u"Font"), ParseSkinInt(Attribute(u"FontSize")));
    textRect_ = {0, 0, Width(), Height()};
}

void CScrollLabel::SetText(const char16_t* newText) {
    text_ = newText ? newText : u"";
    state_ = kRender;
    Invalidate();
}

void CScrollLabel::Draw(DisplaySurface* frame) {
    if (!visible_) return;
    if (!drawn_) {
        if (text_.empty()) {
            app_->DrawBackground(frame, rect_);
        } else {
            if (state_ == kRender) RenderText();
            ShowWindow(frame);
        }
        FinishDraw();
    }
    StepRolling();
}

void CScrollLabel::RenderText() {
    // After a text whose surface could not be made, measure on one of the control's size.
    if (!textSurface_.Get() && !textSurface_.Create(app_, Width(), Height())) return;
    HDC dc = nullptr;
    DisplaySurface* measuring = textSurface_.Get();
    if (FAILED(measuring->GetDC(&dc))) return;
    HGDIOBJ previous = SelectObject(dc, font_.get());
    RECT line{0, 0, 2, 2};
    DrawTextW(dc, kMeasureText, -1, &line, DT_CALCRECT);
    lineHeight_ = std::max<int32_t>(0, line.bottom - line.top);
    RECT extent{0, 0, textRect_.right, textRect_.bottom};
    DrawTextW(dc, text_.c_str(), -1, &extent, DT_CALCRECT);
    if (previous) SelectObject(dc, previous);
    measuring->ReleaseDC(dc);
    textRect_ = {0, 0, extent.right, SaturateToInt(int64_t{extent.bottom} + lineHeight_)};

    // Only the control's width is ever shown, so a long line needs no wider surface.
    const int32_t surfaceWidth = std::min(textRect_.right, Width());
    if (!textSurface_.Create(app_, surfaceWidth, textRect_.bottom)) return;
    DisplaySurface* surface = textSurface_.Get();
    if (FAILED(surface->GetDC(&dc))) return;
    textSurface_.Clear(dc);
    SetTextColor(dc, color_);
    SetBkColor(dc, kKeyColor);
    previous = SelectObject(dc, font_.get());
    RECT into = textRect_;
    DrawTextW(dc, text_.c_str(), -1, &into, 0);
    if (previous) SelectObject(dc, previous);
    surface->ReleaseDC(dc);
    RepeatFirstLine();

    state_ = kPausing;
    countdown_ = pause_;
    offset_ = 0;
}

// The blank line below the text becomes a copy of the first line, so rolling past the
// last line shows the first one coming in.
void CScrollLabel::RepeatFirstLine() {
    DisplaySurface* surface = textSurface_.Get();
    const int32_t textHeight = textRect_.bottom - lineHeight_;
    const int32_t rows = std::min(lineHeight_, textHeight);
    if (rows <= 0) return;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WRITEONLY, nullptr))) return;
    auto* pixels = static_cast<unsigned char*>(desc.lpSurface);
    const size_t rowBytes = static_cast<size_t>(surface->Width()) * sizeof(uint16_t);
    for (int32_t y = 0; y < rows; ++y) {
        std::memcpy(pixels + static_cast<ptrdiff_t>(textHeight + y) * desc.lPitch,
                    pixels + static_cast<ptrdiff_t>(y) * desc.lPitch, rowBytes);
    }
    surface->Unlock(nullptr);
}

// The rendered text repeats every text height (its first line stands again below its
// last), so the window reads the row at offset modulo that period, continuing at the top
// when it reaches the surface's bottom: it never reads outside the surface, also when the
// control is taller than the text.
void CScrollLabel::ShowWindow(DisplaySurface* frame) {
    app_->DrawBackground(frame, rect_);
    const int64_t bottom = textRect_.bottom;
    const int64_t period = bottom - lineHeight_;
    const int32_t width = std::min(Width(), textSurface_.Width());
    const int64_t shown = std::min<int64_t>(Height(), bottom);
    if (!textSurface_.Get() || width <= 0 || shown <= 0 || period <= 0) return;

    offset_ %= period;
    int64_t row = offset_;
    int64_t y = 0;
    while (y < shown) {
        const int64_t rows = std::min(shown - y, bottom - row);
        const RECT source{0, static_cast<LONG>(row), width, static_cast<LONG>(row + rows)};
        textSurface_.CopyTo(frame, rect_.left, SaturateToInt(rect_.top + y), &source);
        y += rows;
        row = (row + rows) % period;
    }
}

void CScrollLabel::StepRolling() {
    if (state_ == kPausing) {
        if (countdown_ > 0) {
            --countdown_;
        } else {
            state_ = kRolling;
            rolled_ = 0;
            countdown_ = 0;
        }
    } else if (state_ == kRolling) {
        if (rolled_ >= lineHeight_) {
            state_ = kPausing;
            countdown_ = pause_;
        } else {
            // The last step of a roll is cut to what is left of the line, so every roll
            // stops with a line at the top and each cycle rests where the last one did.
            const int64_t step = std::min<int64_t>(speed_, lineHeight_ - rolled_);
            offset_ += step;
            rolled_ += step;
            Invalidate();
        }
    }
}
