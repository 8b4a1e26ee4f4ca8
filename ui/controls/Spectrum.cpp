#include "ui/controls/Spectrum.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/gdi/Draw.h"
#include "ui/controls/ControlMath.h"
#include "ui/shell/OwnedHandles.h"

namespace {

// 16-bit gradient channels of a COLORREF.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF color) {
    return {x,
            y,
            static_cast<COLOR16>((color & 0xFF) << 8),
            static_cast<COLOR16>(((color >> 8) & 0xFF) << 8),
            static_cast<COLOR16>(((color >> 16) & 0xFF) << 8),
            0};
}

std::unique_ptr<unsigned char[]> MakeRegion(int32_t count, const RECT& bounds) {
    const size_t bytes = sizeof(RGNDATAHEADER) + sizeof(RECT) * static_cast<size_t>(count);
    auto region = std::make_unique<unsigned char[]>(bytes);
    const RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(count),
                               static_cast<DWORD>(sizeof(RECT) * static_cast<size_t>(count)), bounds};
    std::memcpy(region.get(), &header, sizeof header);
    return region;
}

void WriteRect(unsigned char* region, int32_t index, const RECT& r) {
    std::memcpy(region + sizeof(RGNDATAHEADER) + sizeof(RECT) * static_cast<size_t>(index), &r, sizeof r);
}

// A rectangle cut at the edges of bounds (empty when wholly outside), computed wide so
// far-off bands of an absurd skin do not overflow.
RECT CutTo(const RECT& bounds, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const int64_t l = std::max<int64_t>(left, bounds.left);
    const int64_t t = std::max<int64_t>(top, bounds.top);
    const int64_t r = std::min<int64_t>(right, bounds.right);
    const int64_t b = std::min<int64_t>(bottom, bounds.bottom);
    if (l >= r || t >= b) return {bounds.left, bounds.top, bounds.left, bounds.top};
    return {SaturateToInt(l), SaturateToInt(t), SaturateToInt(r), SaturateToInt(b)};
}

}  // namespace

void CSpectrum::Load() {
    CControlBase::Load();
    const int32_t w = Width();
    const int32_t h = Height();
    if (!app->CreateOffscreenSurface(w, h, &gradientSurface) ||
        !app->CreateOffscreenSurface(w, h, &peakSurface)) {
        visible = 0;
        return;
    }
    barClipper = std::make_unique<Clipper>();
    peakClipper = std::make_unique<Clipper>();

    // A count of 0 or less shows no bars.
    bandCount = std::clamp(ParseSkinInt(Attribute(u"BandCount")), 0, kMaxBands);
    bandPitch = ParseSkinInt(Attribute(u"BandWidth"));
    columnWidth = ParseSkinInt(Attribute(u"ColumnWidth"));
    peakHeight = ParseSkinInt(Attribute(u"PeakHeight"));
    fallStep = h / 20;
    topColor = ParseColor(Attribute(u"TopColor"));
    middleColor = ParseColor(Attribute(u"MiddleColor"));
    bottomColor = ParseColor(Attribute(u"BottomColor"));
    peakColor = ParseColor(Attribute(u"PeakColor"));

    PaintGradient();
    PaintPeakColor();

    barRegion = MakeRegion(bandCount, rect);
    peakRegion = MakeRegion(bandCount, rect);
    bars.assign(static_cast<size_t>(bandCount), 0);
    peaks.assign(static_cast<size_t>(bandCount), 0);
    holds.assign(static_cast<size_t>(bandCount), 0);
}

void CSpectrum::PaintGradient() {
    HDC dc = nullptr;
    if (FAILED(gradientSurface->GetDC(&dc))) return;
    const LONG w = gradientSurface->Width();
    const LONG half = gradientSurface->Height() / 2;
    const TRIVERTEX vertices[4] = {Vertex(0, 0, topColor), Vertex(w, half, middleColor),
                                   Vertex(0, half, middleColor), Vertex(w, 2 * half, bottomColor)};
    const GRADIENT_RECT mesh[2] = {{0, 1}, {2, 3}};
    GradientFill(dc, vertices, 4, mesh, 2, GRADIENT_FILL_RECT_V);
    gradientSurface->ReleaseDC(dc);
}

void CSpectrum::PaintPeakColor() {
    HDC dc = nullptr;
    if (FAILED(peakSurface->GetDC(&dc))) return;
    UniqueGdiObject brush(CreateSolidBrush(peakColor));
    const RECT all{0, 0, peakSurface->Width(), peakSurface->Height()};
    FillRect(dc, &all, brush.get());
    peakSurface->ReleaseDC(dc);
}

void CSpectrum::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    // Shown by the host although its surfaces could not be made: nothing to show.
    if (!gradientSurface || !peakSurface) return;
    CallHandler(dataSource);
    if (!levels) return;
    app->DrawBackground(frame, rect);
    StepBands();
    WriteRegions();
    CopyThrough(frame, barClipper.get(), barRegion.get(), gradientSurface.get());
    CopyThrough(frame, peakClipper.get(), peakRegion.get(), peakSurface.get());
    app->GetScene().AddToRedrawList(this);
    // drawn stays clear: the next frame animates again.
}

void CSpectrum::StepBands() {
    const int64_t height = Height();
    for (size_t i = 0; i < static_cast<size_t>(bandCount); ++i) {
        const int32_t c = static_cast<int32_t>(std::clamp(levels[i], 0, 100) * height / 100);
        int32_t& bar = bars[i];
        int32_t& peak = peaks[i];
        int32_t& hold = holds[i];
        if (bar < fallStep + c) bar = fallStep + c;
        if (peak < c) {
            peak = c;
            hold = kPeakHoldFrames;
        }
        if (bar > 0) bar -= fallStep;
        // Saturates instead of wrapping after years of silence.
        if (hold > std::numeric_limits<int32_t>::min()) hold -= 1;
        if (peak > 0 && hold < 0) peak += hold >> 2;
        if (peak < bar) peak = bar;
    }
}

void CSpectrum::WriteRegions() {
    const int64_t bottom = int64_t{rect.top} + Height();
    for (int32_t i = 0; i < bandCount; ++i) {
        const size_t band = static_cast<size_t>(i);
        const int64_t x = int64_t{rect.left} + int64_t{i} * bandPitch;
        WriteRect(barRegion.get(), i, CutTo(rect, x, bottom - bars[band], x + columnWidth, bottom));
        WriteRect(peakRegion.get(), i,
                  CutTo(rect, x, bottom - peakHeight - peaks[band], x + columnWidth, bottom - peaks[band]));
    }
}

// Copies the whole source onto the control's rectangle, limited to the clipper's list;
// the frame's own clipper (if any) is attached again afterwards.
void CSpectrum::CopyThrough(DisplaySurface* frame, Clipper* clipper, const unsigned char* region,
                            DisplaySurface* source) {
    clipper->SetClipList(reinterpret_cast<const RGNDATAHEADER*>(region), 0);
    Clipper* remembered = nullptr;
    if (FAILED(frame->GetClipper(&remembered))) remembered = nullptr;
    frame->SetClipper(clipper);
    frame->Blt(&rect, source, nullptr, 0);
    frame->SetClipper(remembered);
}
