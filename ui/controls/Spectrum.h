// A bar spectrum analyser: vertical bars filled with a three-colour gradient, each with a
// peak marker that is held for ten frames and then falls faster and faster. The levels
// (percentages) come from the host's data source at the start of every frame.
#pragma once

#include <memory>
#include <vector>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "ui/shell/ControlBase.h"

class CSpectrum final : public CControlBase<ISpectrum> {
public:
    // Bands beyond what any window can show are not kept.
    static constexpr int kMaxBands = 65536;
    static constexpr int kPeakHoldFrames = 10;

    explicit CSpectrum(CApplication* application) : CControlBase(application) {}

    void Load() override;
    void Draw(DisplaySurface* frame) override;

    void SetBandValues(const int* values) override { levels_ = values; }
    void SetFrozen(int frozen) override { drawn_ = frozen; }
    int GetBandCount() override { return bandCount_; }
    void SetDataSource(ControlHandler handler) override { dataSource_ = handler; }

    // Current heights in pixels above the bottom edge.
    int BarHeight(int band) const { return bars_[static_cast<size_t>(band)]; }
    int PeakPosition(int band) const { return peaks_[static_cast<size_t>(band)]; }

private:
    void PaintGradient();
    void PaintPeakColor();
    void StepBands();
    void WriteRegions();
    void CopyThrough(DisplaySurface* frame, Clipper* clipper, const unsigned char* region,
                     DisplaySurface* source);

    std::unique_ptr<DisplaySurface> gradientSurface_;
    std::unique_ptr<DisplaySurface> peakSurface_;
    std::unique_ptr<Clipper> barClipper_;
    std::unique_ptr<Clipper> peakClipper_;
    COLORREF topColor_ = 0;
    COLORREF middleColor_ = 0;
    COLORREF bottomColor_ = 0;
    COLORREF peakColor_ = 0;
    int32_t bandCount_ = 0;
    int32_t bandPitch_ = 0;
    int32_t columnWidth_ = 0;
    int32_t peakHeight_ = 0;
    int32_t fallStep_ = 0;
    std::vector<int32_t> bars_;
    std::vector<int32_t> peaks_;
    std::vector<int32_t> holds_;
    // Clip regions: a header followed by one rectangle per band.
    std::unique_ptr<unsigned char[]> barRegion_;
    std::unique_ptr<unsigned char[]> peakRegion_;
    const int* levels_ = nullptr;
    ControlHandler dataSource_ = nullptr;
};
