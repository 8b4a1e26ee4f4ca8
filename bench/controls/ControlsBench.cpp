// Frame cost of the animated controls (a spectrum of 32 bands, a rolling ticker, a
// charging battery gauge) and the draw time of a list of 10 000 files shown at its top
// and at its bottom. Each figure is also given as a ratio against a peer measured in the
// same run: a plain block copy of the control's area, and the list at its top.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "tests/controls/ControlSkin.h"

namespace {

// Times the drawing of skin controls and puts each cost beside a peer from the same run. The skin
// text, two folders of scratch files and a copy surface sit in one shared Bench, built on the
// first call of Shared() and reused by the benchmarks. Control benchmarks draw into the skin's
// frame, while CopyPeer blits the same rectangle there. RatioReporter stores each time as it is
// reported, so Ratios() has to follow the benchmark run. The controls overlap in the frame, which
// does no harm since each benchmark draws just one of them.
const char kSkin[] =
    "<Spectrum Name=\"Spectrum\" Rect=\"0,0,256,100\" BandCount=\"32\" BandWidth=\"8\" "
    "ColumnWidth=\"6\" PeakHeight=\"2\" TopColor=\"#FF0000\" MiddleColor=\"#FFFF00\" "
    "BottomColor=\"#00FF00\" PeakColor=\"#FFFFFF\"/>\n"
    "<ScrollLabel Name=\"Ticker\" Rect=\"0,110,256,130\" Interval=\"0\" Speed=\"1\" "
    "Color=\"#FFFF00\" FontSize=\"12\"/>\n"
    "<Battery Name=\"Battery\" Rect=\"260,110,280,120\" Interval=\"0\" FlashInterval=\"0\" "
    "Level0=\"2,0,80,20,90\" Level1=\"2,20,80,40,90\" Level2=\"2,40,80,60,90\" "
    "Level3=\"2,60,80,80,90\" Level4=\"2,80,80,100,90\" Critical=\"2,100,80,120,90\"/>\n"
    "<List Name=\"Files\" Rect=\"0,0,200,240\" ScrollThumb=\"2,0,100,8,116\" FontSize=\"12\" "
    "ColorText=\"#FFFF00\" ColorHilight=\"#00FFFF\"/>\n";

struct Bench {
    Bench() {
        // Overwrite is 1, so a value inherited from the shell can't change the gauge's state. It
        // is set before the skin and its controls are made.
        setenv("CADENZA2_POWER", "50,8", 1);  // charging: the gauge animates every frame
        skin = std::make_unique<ControlSkin>("bench", kSkin);
        files = std::make_unique<ScratchFolder>("bench_files");
        // ListDraw compares the list's count with exactly this number, so change both together.
        for (int i = 0; i < 10000; ++i) files->File("track " + std::to_string(i) + " - a song title.mp3");
        fewFiles = std::make_unique<ScratchFolder>("bench_few_files");
        for (int i = 0; i < 1000; ++i) fewFiles->File("track " + std::to_string(i) + " - a song title.mp3");
        // A copy source of the window's size: the peer copies the control's area from it.
        std::unique_ptr<DirectDraw> directDraw;
        DirectDrawCreate(&directDraw);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = skin::kWidth;
        desc.dwHeight = skin::kHeight;
        // The surface outlives directDraw, which is destroyed when the constructor ends. Its
        // pixels are left unfilled, as the peer needs the area's size and not a picture.
        directDraw->CreateSurface(&desc, &source);
    }
    std::unique_ptr<ControlSkin> skin;
    std::unique_ptr<ScratchFolder> files;
    std::unique_ptr<ScratchFolder> fewFiles;
    std::unique_ptr<DisplaySurface> source;
};

// The static is built once, on the first call. main makes that call before the benchmarks run, so
// making 11 000 files falls outside their timings.
Bench& Shared() {
    static Bench bench;
    return bench;
}

// Global, so the pointer given to SetBandValues stays valid after the callback returns.
int g_levels[32];
// Makes a new set of levels on each call, in the range 0 to 100. On the first call step is 1, so
// bands 0 to 3 get 11, 48, 85 and 21 (122 % 101). The unsigned sum can't turn negative, even when
// step wraps.
int FeedLevels(void*, CControl* control) {
    static unsigned step = 0;
    ++step;
    for (int i = 0; i < 32; ++i) g_levels[i] = int((i * 37 + step * 11) % 101);
    static_cast<ISpectrum*>(control)->SetBandValues(g_levels);
    return 0;
}

// Source and destination use the same rectangle, so the blit has nothing to scale.
void CopyPeer(benchmark::State& state, RECT area) {
    Bench& b = Shared();
    for (auto _ : state) b.skin->Frame()->Blt(&area, b.source.get(), &area, 0);
}

void BM_CopySpectrumArea(benchmark::State& state) {
    // This rectangle and those of the three peers below repeat the Rect values in kSkin. A control
    // resized there needs the same change here, or its ratio compares different areas.
    CopyPeer(state, {0, 0, 256, 100});
}
void BM_CopyTickerArea(benchmark::State& state) {
    CopyPeer(state, {0, 110, 256, 130});
}
void BM_CopyBatteryArea(benchmark::State& state) {
    CopyPeer(state, {260, 110, 280, 120});
}
void BM_CopyListArea(benchmark::State& state) {
    CopyPeer(state, {0, 0, 200, 240});
}

void BM_SpectrumFrame(benchmark::State& state) {
    Bench& b = Shared();
    auto* spectrum = b.skin->Find<ISpectrum>(u"Spectrum");
    // Set before the timed loop. FeedLevels keeps its step in a static, so the pattern goes on
    // from one run to the next instead of starting over.
    spectrum->SetDataSource(&FeedLevels);
    for (auto _ : state) spectrum->Draw(b.skin->Frame());
}

void BM_TickerFrame(benchmark::State& state) {
    Bench& b = Shared();
    auto* ticker = b.skin->Find<IScrollLabel>(u"Ticker");
    ticker->SetText(u"Artist - Title\r\nAlbum (2009)\r\n44100 Hz, 16 bit, stereo\r\n中文歌曲标题");
    for (auto _ : state) ticker->Draw(b.skin->Frame());
}

void BM_BatteryFrame(benchmark::State& state) {
    Bench& b = Shared();
    auto* battery = b.skin->Find<IBattery>(u"Battery");
    for (auto _ : state) battery->Draw(b.skin->Frame());
}

// A full draw of the list (as after a scroll), 10 000 entries, shown from the top or
// from the bottom.
void ListDraw(benchmark::State& state, bool bottom) {
    Bench& b = Shared();
    auto* list = b.skin->Find<IList>(u"Files");
    // The library may call a benchmark several times while it settles the iteration count, so the
    // folder is loaded only when the list doesn't already hold it. After BM_ListLoad1000 the count
    // differs and the list would be loaded again.
    if (list->GetCount() != 10000) list->LoadFolder(b.files->system.c_str(), nullptr);
    if (bottom) {
        list->MoveLast();
    } else {
        list->MoveFirst();
    }
    list->ScrollToCurrent();
    for (auto _ : state) {
        // Repeated in each iteration, so that every timed Draw is a full one and not just the
        // first.
        list->Invalidate();
        list->Draw(b.skin->Frame());
    }
}
void BM_ListDrawTop(benchmark::State& state) {
    ListDraw(state, false);
}
void BM_ListDrawBottom(benchmark::State& state) {
    ListDraw(state, true);
}

// Loading grows with the folder: 10 times the files, about 10 times the time.
void BM_ListLoad1000(benchmark::State& state) {
    Bench& b = Shared();
    auto* list = b.skin->Find<IList>(u"Files");
    // The load is inside the loop, unlike in ListDraw, since here it is the thing measured.
    for (auto _ : state) list->LoadFolder(b.fewFiles->system.c_str(), nullptr);
}
void BM_ListLoad10000(benchmark::State& state) {
    Bench& b = Shared();
    auto* list = b.skin->Find<IList>(u"Files");
    for (auto _ : state) list->LoadFolder(b.files->system.c_str(), nullptr);
}

// The platform's enumeration alone: the peer of loading, so the list's own share shows.
void Enumerate(benchmark::State& state, const std::u16string& folder) {
    for (auto _ : state) {
        FindData data;
        FindHandle find = FindFirstFileW(JoinPath(folder, u"*.*").c_str(), &data);
        int count = 0;
        if (find) {
            // FindFirstFileW has already delivered one entry, so it is counted before the next is
            // asked for. If the search finds nothing, the block is skipped and count stays 0.
            do ++count;
            while (FindNextFileW(find.get(), &data));
        }
        benchmark::DoNotOptimize(count);
    }
}
void BM_Enumerate1000(benchmark::State& state) {
    Enumerate(state, Shared().fewFiles->system);
}
void BM_Enumerate10000(benchmark::State& state) {
    Enumerate(state, Shared().files->system);
}

// The list draws come before the list loads, which replace the 10 000 entries that both draws
// share.
BENCHMARK(BM_CopySpectrumArea);
BENCHMARK(BM_SpectrumFrame);
BENCHMARK(BM_CopyTickerArea);
BENCHMARK(BM_TickerFrame);
BENCHMARK(BM_CopyBatteryArea);
BENCHMARK(BM_BatteryFrame);
BENCHMARK(BM_CopyListArea);
BENCHMARK(BM_ListDrawTop);
BENCHMARK(BM_ListDrawBottom);
BENCHMARK(BM_Enumerate1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Enumerate10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListLoad1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListLoad10000)->Unit(benchmark::kMillisecond);

// Prints the usual table, then each figure against its peer.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Times arrive in the unit of each benchmark, so milliseconds are scaled to nanoseconds before
    // they are stored: 2.5 ms becomes 2 500 000. Anything else is taken as nanoseconds, so a
    // benchmark registered with another unit needs its own factor here.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            nanoseconds_[run.benchmark_name()] =
                run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond ? 1e6 : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
    void Ratios() const {
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_SpectrumFrame", "BM_CopySpectrumArea"}, {"BM_TickerFrame", "BM_CopyTickerArea"},
            {"BM_BatteryFrame", "BM_CopyBatteryArea"},   {"BM_ListDrawTop", "BM_CopyListArea"},
            {"BM_ListDrawBottom", "BM_CopyListArea"},    {"BM_ListDrawBottom", "BM_ListDrawTop"},
            {"BM_ListLoad10000", "BM_ListLoad1000"},     {"BM_Enumerate10000", "BM_Enumerate1000"},
            {"BM_ListLoad1000", "BM_Enumerate1000"},     {"BM_ListLoad10000", "BM_Enumerate10000"}};
        std::printf("\nratios (same run):\n");
        for (const auto& [figure, peer] : pairs) {
            const auto f = nanoseconds_.find(figure);
            const auto p = nanoseconds_.find(peer);
            // A benchmark filter on the command line can leave out either half of a pair. Such a
            // pair is skipped, and the check on the peer's time prevents a division by zero.
            if (f == nanoseconds_.end() || p == nanoseconds_.end() || p->second <= 0) continue;
            std::printf("  %-20s / %-20s = %8.2f\n", figure, peer, f->second / p->second);
        }
    }

private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    // Overwrite is 0, so a video driver chosen by the caller is kept. It comes before the first
    // Shared(), which creates the skin and the surfaces.
    setenv("CADENZA2_VIDEO", "headless", 0);
    benchmark::Initialize(&argc, argv);
    // The benchmarks use the result of Find without a check, so a skin that failed to load ends
    // the program here.
    if (!Shared().skin->Loaded()) {
        std::fprintf(stderr, "controls_bench: the skin did not load: %s\n", Shared().skin->Problem().c_str());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Ratios();
    benchmark::Shutdown();
    return 0;
}
