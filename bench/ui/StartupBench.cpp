// From LoadSkin to the first presented frame for a 480 x 272 skin at the default skin's
// frame interval of 40 ms, through the library's export as the player uses it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "Lattice2.h"
#include "bench/ui/BenchSkin.h"
#include "platform/gdi/Display.h"
#include "platform/text/Text.h"
#include "platform/window/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
// Lies in the WM_USER range, so the window passes it to the handler set with SetEventHandler.
constexpr UINT kStopMessage = WM_USER + 1;

// The context is the application itself, as the benchmark passes it to SetEventHandler. Returning
// 0 leaves other messages to the default processing.
int32_t QuitOnStop(void* context, UINT message, WPARAM, LPARAM) {
    if (message != kStopMessage) return 0;
    static_cast<CLTUI2Application*>(context)->Quit();
    return 1;
}

void BM_LoadSkinToFirstFrame(benchmark::State& state) {
    setenv("CADENZA2_VIDEO", "headless", 1);
    const std::u16string skin = WriteBenchSkin("bench_startup", 480, 272, 24, 3, 40);
    int run = 0;
    for (auto _ : state) {
        // A fresh name for each run: CreateApplication returns null while an instance owns the
        // name.
        const std::u16string event = Utf8ToUtf16("Lattice2Bench_Startup_" + std::to_string(run++));
        CLTUI2Application* app = CreateApplication(nullptr, event.c_str());
        app->SetEventHandler(app, &QuitOnStop);
        // Read before LoadSkin, so a frame presented during loading already counts as the first.
        const uint64_t presentsBefore = GetPresentStats().presents;
        const Clock::time_point start = Clock::now();
        if (!app->LoadSkin(skin.c_str())) {
            state.SkipWithError("the benchmark skin did not load");
            app->Release();
            return;
        }
        std::atomic<int64_t> firstFrameNs{0};
        // Run blocks this thread, so a second one watches the present count, takes the time and
        // posts the stop message that ends Run.
        std::thread watcher([&] {
            while (GetPresentStats().presents == presentsBefore) std::this_thread::yield();
            firstFrameNs = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
            PostMessageW(app->GetWindow(), kStopMessage, 0, 0);
        });
        app->Run();
        // Joined before Release because the watcher still calls GetWindow on the application.
        watcher.join();
        app->Release();
        // Reports the watcher's time, which leaves out quitting and teardown.
        state.SetIterationTime(double(firstFrameNs) / 1e9);
    }
}
BENCHMARK(BM_LoadSkinToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
