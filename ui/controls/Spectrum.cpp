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
    if (!app_->CreateOffscreenSurface(w, h, &gradientSurface_) ||
        !app_->CreateOffscreenSurface(w, h, &peakSurface_)) {
        visible_ = 0;
        return;
    }
    barClipper_ = std::make_unique<Clipper>();
    peakClipper_ = std::make_unique<Clipper>();

    // A count of 0 or less shows no bars.
    bandCount_ = std::clamp(ParseSkinInt(Attribute(u"BandCount")), 0, kMaxBands);
    bandPitch_ = ParseSkinInt(Attribute(u"BandWidth"));
    columnWidth_ = ParseSkinInt(Attribute(u"ColumnWidth"));
    peakHeight_ = ParseSkinInt(Attribute(u"PeakHeight"));
    // At least 1, so that bars of a control lower than 20 pixels still fall.
    fallStep_ = std::max(1, h / 20);
    topColor_ = ParseColor(Attribute(u"TopColor"));
    middleColor_ = ParseColor(Attribute(u"MiddleColor"));
    bottomColor_ = ParseColor(Attribute(u"BottomColor"));
    peakColor_ = ParseColor(Attribute(u"PeakColor"));

    PaintGradient();
    PaintPeakColor();

    barRegion_ = MakeRegion(bandCount_, rect_);
    peakRegion_ = MakeRegion(bandCount_, rect_);
    bars_.assign(static_cast<size_t>(bandCount_), 0);
    peaks_.assign(static_cast<size_t>(bandCount_), 0);
    holds_.assign(static_cast<size_t>(bandCount_), 0);
}

void CSpectrum::PaintGradient() {
    HDC dc = nullptr;
    if (FAILED(gradientSurface_->GetDC(&dc))) return;
    const LONG w = gradientSurface_->Width();
    const LONG h = gradientSurface_->Height();
    const LONG half = h / 2;
    // The lower half runs to the very bottom, so at an odd height no row is left unpainted.
    const TRIVERTEX vertices[4] = {Vertex(0, 0, topColor_), Vertex(w, half, middleColor_),
                                   Vertex(0, half, middleColor_), Vertex(w, h, bottomColor_)};
    const GRADIENT_RECT mesh[2] = {{0, 1}, {2, 3}};
    GradientFill(dc, vertices, 4, mesh, 2, GRADIENT_FILL_RECT_V);
    gradientSurface_->ReleaseDC(dc);
}

void CSpectrum::PaintPeakColor() {
    HDC dc = nullptr;
    if (FAILED(peakSurface_->GetDC(&dc))) return;
    UniqueGdiObject brush(CreateSolidBrush(peakColor_));
    const RECT all{0, 0, peakSurface_->Width(), peakSurface_->Height()};
    FillRect(dc, &all, brush.get());
    peakSurface_->ReleaseDC(dc);
}

void CSpectrum::Draw(DisplaySurface* frame) {
    if (!NeedsDraw()) return;
    // Shown by the host although its surfaces could not be made: nothing to show.
    if (!gradientSurface_ || !peakSurface_) return;
    CallHandler(dataSource_);
    if (!levels_) return;
    app_->DrawBackground(frame, rect_);
    StepBands();
    WriteRegions();
    CopyThrough(frame, barClipper_.get(), barRegion_.get(), gradientSurface_.get());
    CopyThrough(frame, peakClipper_.get(), peakRegion_.get(), peakSurface_.get());
    app_->GetScene().AddToRedrawList(this);
    // drawn stays clear: the next frame animates again.
}

void CSpectrum::StepBands() {
    const int64_t height = Height();
    for (size_t i = 0; i < static_cast<size_t>(bandCount_); ++i) {
        const int32_t c = static_cast<int32_t>(std::clamp(levels_[i], 0, 100) * height / 100);
        int32_t& bar = bars_[i];
        int32_t& peak = peaks_[i];
        int32_t& hold = holds_[i];
        if (bar < fallStep_ + c) bar = fallStep_ + c;
        if (peak < c) {
            peak = c;
            hold = kPeakHoldFrames;
        }
        if (bar > 0) bar -= fallStep_;
        // Saturates instead of wrapping after years of silence.
        if (hold > std::numeric_limits<int32_t>::min()) hold -= 1;
        if (peak > 0 && hold < 0) peak += hold >> 2;
        if (peak < bar) peak = bar;
    }
}

void CSpectrum::WriteRegions() {
    const int64_t bottom = int64_t{rect_.top} + Height();
    for (int32_t i = 0; i < bandCount_; ++i) {
        const size_t band = static_cast<size_t>(i);
        const int64_t x = int64_t{rect_.left} + int64_t{i} * bandPitch_;
        WriteRect(barRegion_.get(), i, CutTo(rect_, x, bottom - bars_[band], x + columnWidth_, bottom));
        WriteRect(
            peakRegion_.get(), i,
            CutTo(rect_, x, bottom - peakHeight_ - peaks_[band], x + columnWidth_, bottom - peaks_[band]));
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
    frame->Blt(&rect_, source, nullptr, 0);
    frame->SetClipper(remembered);
}
