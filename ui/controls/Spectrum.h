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

    void SetBandValues(const int* values) override { levels = values; }
    void SetFrozen(int frozen) override { drawn = frozen; }
    int GetBandCount() override { return bandCount; }
    void SetDataSource(ControlHandler handler) override { dataSource = handler; }

    // Current heights in pixels above the bottom edge.
    int BarHeight(int band) const { return bars[static_cast<size_t>(band)]; }
    int PeakPosition(int band) const { return peaks[static_cast<size_t>(band)]; }

private:
    void PaintGradient();
    void PaintPeakColor();
    void StepBands();
    void WriteRegions();
    void CopyThrough(DisplaySurface* frame, Clipper* clipper, const unsigned char* region,
                     DisplaySurface* source);

    std::unique_ptr<DisplaySurface> gradientSurface;
    std::unique_ptr<DisplaySurface> peakSurface;
    std::unique_ptr<Clipper> barClipper;
    std::unique_ptr<Clipper> peakClipper;
    COLORREF topColor = 0;
    COLORREF middleColor = 0;
    COLORREF bottomColor = 0;
    COLORREF peakColor = 0;
    int32_t bandCount = 0;
    int32_t bandPitch = 0;
    int32_t columnWidth = 0;
    int32_t peakHeight = 0;
    int32_t fallStep = 0;
    std::vector<int32_t> bars;
    std::vector<int32_t> peaks;
    std::vector<int32_t> holds;
    // Clip regions: a header followed by one rectangle per band.
    std::unique_ptr<unsigned char[]> barRegion;
    std::unique_ptr<unsigned char[]> peakRegion;
    const int* levels = nullptr;
    ControlHandler dataSource = nullptr;
};
