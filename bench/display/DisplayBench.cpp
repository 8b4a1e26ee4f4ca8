// Block copies and text against plain memcpy of the same frame, measured in one run.
// Prints each benchmark, then the ratios: a full-frame copy should stay within 2x of
// memcpy, a colour-keyed one within a small multiple.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Display.h"
#include "platform/gdi/Draw.h"

namespace {

// Measures full-frame blits, plain and colour-keyed, against memcpy over the same number of bytes,
// and times the redraw of a text label. Each blit or text benchmark builds its own Frame, a pair
// of equal surfaces whose source holds a pattern and a colour key. RatioReporter collects the
// times during the run, and Ratios() then divides both blits by the memcpy time. Pixels are 16
// bits wide, so a frame is 800 x 480 x 2 = 768 000 bytes.
constexpr int kWidth = 800, kHeight = 480;

struct Frame {
    std::unique_ptr<DirectDraw> dd;
    std::unique_ptr<DisplaySurface> source, dest;
    Frame() {
        DirectDrawCreate(&dd);
        DDSURFACEDESC desc{};
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = kWidth;
        desc.dwHeight = kHeight;
        dd->CreateSurface(&desc, &source);
        dd->CreateSurface(&desc, &dest);
        DDSURFACEDESC lock{};
        source->Lock(nullptr, &lock, 0, nullptr);
        // Rows are found through lPitch, in bytes, because a surface's row may be longer than its
        // 1600 bytes of pixels. In row 0 the key fills x 0 to 6 and 21 to 27; in row 1 it fills 14
        // to 20, so the runs shift from row to row.
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(lock.lpSurface) + y * lock.lPitch);
            // About a third of the pixels are the key, in runs, like a control's picture.
            for (int x = 0; x < kWidth; ++x) row[x] = ((x / 7 + y) % 3 == 0) ? 0xF81F : uint16_t(x * y);
        }
        source->Unlock(nullptr);
        // Low and high ends are equal, so the range holds a single colour. The key takes effect
        // only in a blit with DDBLT_KEYSRC, which lets BM_Blt use the same source unkeyed.
        DDCOLORKEY key{0xF81F, 0xF81F};
        source->SetColorKey(DDCKEY_SRCBLT, &key);
    }
};

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint16_t> a(kWidth * kHeight, 1), b(kWidth * kHeight);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        // These two calls make the copied bytes count as used, so the compiler can't drop the
        // memcpy.
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 2);
}
BENCHMARK(BM_Memcpy);

void BM_Blt(benchmark::State& state) {
    Frame f;
    for (auto _ : state) {
        f.dest->Blt(nullptr, f.source.get(), nullptr, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 2);
}
BENCHMARK(BM_Blt);

void BM_BltKeyed(benchmark::State& state) {
    Frame f;
    for (auto _ : state) {
        f.dest->Blt(nullptr, f.source.get(), nullptr, DDBLT_KEYSRC);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 2);
}
BENCHMARK(BM_BltKeyed);

// A label's redraw: clear, two lines of mixed text.
void BM_DrawTextLabel(benchmark::State& state) {
    Frame f;
    HDC dc = nullptr;
    f.dest->GetDC(&dc);
    LOGFONTW lf{};
    // Gives -12 for 9 points at 96 dpi. A negative height asks for the character height rather
    // than the cell height.
    lf.lfHeight = -MulDiv(9, 96, 72);
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);
    SetBkColor(dc, 0xFF00FF);
    HBRUSH clear = CreateSolidBrush(0xFF00FF);
    RECT area{0, 0, 240, 40};
    for (auto _ : state) {
        // DrawTextW takes a rectangle it may modify, so each iteration starts from a fresh copy.
        RECT r = area;
        FillRect(dc, &r, clear);
        DrawTextW(dc, u"\\SDMMC\\Music\\晴天.mp3\r\nMP3 44100Hz 立体声 192kbps", -1, &r, DT_CENTER);
    }
    // The DC goes first, because the font is still selected into it and mustn't be deleted while
    // in use.
    f.dest->ReleaseDC(dc);
    DeleteObject(clear);
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextLabel);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // No benchmark here sets a unit, so the times share the default one and can be divided
        // directly.
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints nothing without a memcpy time. A blit that was filtered out shows as 0.00.
    void Ratios() const {
        auto at = [&](const char* name) {
            auto it = times_.find(name);
            return it == times_.end() ? 0.0 : it->second;
        };
        const double base = at("BM_Memcpy");
        if (base <= 0) return;
        std::printf("full-frame copy %dx%d: Blt / memcpy = %.2f, keyed Blt / memcpy = %.2f\n", kWidth,
                    kHeight, at("BM_Blt") / base, at("BM_BltKeyed") / base);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Ratios();
    benchmark::Shutdown();
    return 0;
}
