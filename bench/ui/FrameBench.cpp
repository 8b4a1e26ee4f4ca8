// One frame at 800 x 480: composing and presenting three changed buttons against a full
// frame (the whole background, every control, the whole window presented), and the full
// frame's presentation copy against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Lattice2.h"
#include "bench/ui/BenchSkin.h"
#include "platform/gdi/Display.h"
#include "platform/text/Text.h"
#include "platform/window/Window.h"
#include "ui/shell/Application.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;

// app and shell are the same object seen through two types, and the controls in changed belong to
// it, so none of these pointers may be used after app is released.
struct FrameFixture {
    CLTUI2Application* app = nullptr;
    CApplication* shell = nullptr;
    std::vector<CControl*> changed;
};

// The first call builds the window and later calls return the same one, so the benchmarks share
// its state. Without a skin there is nothing to measure, and the process exits.
FrameFixture& Fixture() {
    static FrameFixture fixture = [] {
        FrameFixture f;
        // Must come before the application is created, so that the setting is in place when the
        // display is first needed.
        setenv("CADENZA2_VIDEO", "headless", 1);
        const std::u16string skin = WriteBenchSkin("bench_frame", kWidth, kHeight, 60, 4, 20);
        f.app = CreateApplication(nullptr, u"Lattice2Bench_Frame_ShowEvent");
        if (!f.app || !f.app->LoadSkin(skin.c_str())) {
            std::fprintf(stderr, "the benchmark skin did not load\n");
            std::exit(1);
        }
        f.shell = static_cast<CApplication*>(f.app);
        for (int i = 0; i < 4; ++i) {
            const std::u16string name = u"L" + WideFromInt(i);
            auto* label = static_cast<ILabel*>(f.app->FindControl(name.c_str()));
            if (label) label->SetText(u"Cadenza2 \u64AD\u653E\u5668\r\nsecond line");
        }
        // In the grid of 15 columns these sit at (10,10), (110,50) and (160,90). They do not
        // touch, so their areas simply add up when the presented pixels are checked.
        for (const char16_t* name : {u"B0", u"B17", u"B33"}) f.changed.push_back(f.app->FindControl(name));
        f.shell->ComposeAndPresent();  // the first, full frame
        return f;
    }();
    return fixture;
}

void BM_FrameThreeButtonsChanged(benchmark::State& state) {
    FrameFixture& f = Fixture();
    for (auto _ : state) {
        for (CControl* control : f.changed) control->Invalidate();
        f.shell->ComposeAndPresent();
    }
    // Three separate buttons are 3600 pixels, under 1% of the window. One rectangle around all
    // three would be 190 x 110 = 20900, so this check fails if the changed areas are merged. It
    // looks at the last frame only.
    if (GetPresentStats().lastPixels != 3u * 40 * 30) state.SkipWithError("not three buttons presented");
}
BENCHMARK(BM_FrameThreeButtonsChanged);

void BM_FrameFull(benchmark::State& state) {
    FrameFixture& f = Fixture();
    for (auto _ : state) {
        // The activation message is what makes the next frame a full one, which the check after
        // the loop confirms. SendMessageW returns once the message is handled, so its cost is part
        // of the measured time.
        SendMessageW(f.app->GetWindow(), WM_ACTIVATE, WA_ACTIVE, 0);
        f.shell->ComposeAndPresent();
    }
    if (GetPresentStats().lastPixels != uint64_t{kWidth} * kHeight) state.SkipWithError("not a full frame");
}
BENCHMARK(BM_FrameFull);

// The presentation copy of a full frame: back surface to screen through a one-rectangle
// clip list.
void BM_FullFramePresentCopy(benchmark::State& state) {
    // Only the window comes from the fixture. The surfaces and the clipper are made here, outside
    // the timed loop, so that nothing but the copy is measured.
    FrameFixture& f = Fixture();
    std::unique_ptr<DirectDraw> display;
    DirectDrawCreate(&display);
    display->SetCooperativeLevel(f.app->GetWindow(), DDSCL_NORMAL);
    DDSURFACEDESC primaryDesc{};
    primaryDesc.dwSize = sizeof primaryDesc;
    primaryDesc.dwFlags = DDSD_CAPS;
    primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    DDSURFACEDESC backDesc{};
    backDesc.dwSize = sizeof backDesc;
    backDesc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    backDesc.dwWidth = kWidth;
    backDesc.dwHeight = kHeight;
    std::unique_ptr<DisplaySurface> primary, back;
    std::unique_ptr<Clipper> clipper;
    display->CreateSurface(&primaryDesc, &primary);
    display->CreateSurface(&backDesc, &back);
    display->CreateClipper(0, &clipper);
    primary->SetClipper(clipper.get());
    const RECT all{0, 0, kWidth, kHeight};
    // Laid out like Windows' RGNDATA: a 32-byte header followed directly by its rectangles, here
    // one of 16 bytes. The order of the members and the counts in the header must match.
    struct {
        RGNDATAHEADER header;
        RECT rect;
    } clip{{32, RDH_RECTANGLES, 1, 16, all}, all};
    clipper->SetClipList(&clip.header, 0);
    // Source and target rectangles are equal, so nothing is scaled.
    for (auto _ : state) primary->Blt(&all, back.get(), &all, 0);
    // Two bytes per pixel make 768000 bytes a frame, the same amount the memcpy benchmark reports.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 2);
}
BENCHMARK(BM_FullFramePresentCopy);

void BM_MemcpyOfAFullFrame(benchmark::State& state) {
    std::vector<uint16_t> from(size_t(kWidth) * kHeight, 0x1234), to(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 2);
        // Makes the compiler treat the copied bytes as read, so it cannot drop the copies.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 2);
}
BENCHMARK(BM_MemcpyOfAFullFrame);

// Prints the usual table, then the ratios the targets are about.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps each benchmark's time per iteration by name before printing the usual table; a later
    // run with the same name replaces the earlier one. The benchmarks share the default time unit,
    // so it cancels out in the ratios.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // A benchmark left out by a filter reads as 0, and a ratio that would divide by it is not
    // printed. For example, 30 us against 600 us prints 0.0500, within the target.
    void PrintRatios() const {
        auto at = [&](const char* name) {
            auto it = seconds_.find(name);
            return it == seconds_.end() ? 0.0 : it->second;
        };
        const double three = at("BM_FrameThreeButtonsChanged"), full = at("BM_FrameFull");
        const double copy = at("BM_FullFramePresentCopy"), memcpyTime = at("BM_MemcpyOfAFullFrame");
        if (full > 0) std::printf("three-button frame / full frame: %.4f (target <= 0.1)\n", three / full);
        if (memcpyTime > 0) std::printf("full-frame copy / memcpy: %.2f (target <= 2)\n", copy / memcpyTime);
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    // Comes last, because the fixture's pointers are dead afterwards. If a filter skipped every
    // benchmark that uses the fixture, this call first builds it.
    Fixture().app->Release();
    return 0;
}
