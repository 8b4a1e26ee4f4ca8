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
    pause = ParseSkinInt(Attribute(u"Interval"));
    // Rolling backwards would move the window above the text: a negative speed rolls in
    // place, as 0 does.
    speed = std::max(0, ParseSkinInt(Attribute(u"Speed")));
    if (!textSurface.Create(app, Width(), Height())) {
        visible = 0;
        return;
    }
    color = ParseColor(Attribute(u"Color"));
    font = CreateSkinFont(textSurface.Get(), Attribute(u"Font"), ParseSkinInt(Attribute(u"FontSize")));
    textRect = {0, 0, Width(), Height()};
}

void CScrollLabel::SetText(const char16_t* newText) {
    text = newText ? newText : u"";
    state = kRender;
    Invalidate();
}

void CScrollLabel::Draw(DisplaySurface* frame) {
    if (!visible) return;
    if (!drawn) {
        if (text.empty()) {
            app->DrawBackground(frame, rect);
        } else {
            if (state == kRender) RenderText();
            ShowWindow(frame);
        }
        FinishDraw();
    }
    StepRolling();
}

void CScrollLabel::RenderText() {
    // After a text whose surface could not be made, measure on one of the control's size.
    if (!textSurface.Get() && !textSurface.Create(app, Width(), Height())) return;
    HDC dc = nullptr;
    DisplaySurface* measuring = textSurface.Get();
    if (FAILED(measuring->GetDC(&dc))) return;
    HGDIOBJ previous = SelectObject(dc, font.get());
    RECT line{0, 0, 2, 2};
    DrawTextW(dc, kMeasureText, -1, &line, DT_CALCRECT);
    lineHeight = std::max<int32_t>(0, line.bottom - line.top);
    RECT extent{0, 0, textRect.right, textRect.bottom};
    DrawTextW(dc, text.c_str(), -1, &extent, DT_CALCRECT);
    if (previous) SelectObject(dc, previous);
    measuring->ReleaseDC(dc);
    textRect = {0, 0, extent.right, SaturateToInt(int64_t{extent.bottom} + lineHeight)};

    // Only the control's width is ever shown, so a long line needs no wider surface.
    const int32_t surfaceWidth = std::min(textRect.right, Width());
    if (!textSurface.Create(app, surfaceWidth, textRect.bottom)) return;
    DisplaySurface* surface = textSurface.Get();
    if (FAILED(surface->GetDC(&dc))) return;
    textSurface.Clear(dc);
    SetTextColor(dc, color);
    SetBkColor(dc, kKeyColor);
    previous = SelectObject(dc, font.get());
    RECT into = textRect;
    DrawTextW(dc, text.c_str(), -1, &into, 0);
    if (previous) SelectObject(dc, previous);
    surface->ReleaseDC(dc);
    RepeatFirstLine();

    state = kPausing;
    countdown = pause;
    offset = 0;
}

// The blank line below the text becomes a copy of the first line, so rolling past the
// last line shows the first one coming in.
void CScrollLabel::RepeatFirstLine() {
    DisplaySurface* surface = textSurface.Get();
    const int32_t textHeight = textRect.bottom - lineHeight;
    const int32_t rows = std::min(lineHeight, textHeight);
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
// control is taller than the text or a roll overshoots the repeated line.
void CScrollLabel::ShowWindow(DisplaySurface* frame) {
    app->DrawBackground(frame, rect);
    const int64_t bottom = textRect.bottom;
    const int64_t period = bottom - lineHeight;
    const int32_t width = std::min(Width(), textSurface.Width());
    const int64_t shown = std::min<int64_t>(Height(), bottom);
    if (!textSurface.Get() || width <= 0 || shown <= 0 || period <= 0) return;

    offset %= period;
    int64_t row = offset;
    int64_t y = 0;
    while (y < shown) {
        const int64_t rows = std::min(shown - y, bottom - row);
        const RECT source{0, static_cast<LONG>(row), width, static_cast<LONG>(row + rows)};
        textSurface.CopyTo(frame, rect.left, SaturateToInt(rect.top + y), &source);
        y += rows;
        row = (row + rows) % period;
    }
}

void CScrollLabel::StepRolling() {
    if (state == kPausing) {
        if (countdown > 0) {
            --countdown;
        } else {
            state = kRolling;
            rolled = 0;
            countdown = 0;
        }
    } else if (state == kRolling) {
        if (rolled >= lineHeight) {
            state = kPausing;
            countdown = pause;
        } else {
            offset += speed;
            rolled += speed;
            Invalidate();
        }
    }
}

int CScrollLabel::OnMouse(UINT message, UINT, const POINT*) {
    if (!enabled || message != WM_LBUTTONUP) return 0;
    CallHandler(clickHandler);
    return 1;
}
