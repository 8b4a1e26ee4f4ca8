// Ten thousand random commands from this ("user-interface") thread while the device
// completes blocks at speed: no deadlock, every block handed out comes back exactly once,
// the state is always one of the four, the plug-in never sees overlapping calls, and a run
// ends with at most one end message, none once a command has stopped it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "EngineFixtures.h"
#include "platform/system/DynLib.h"
#include "player/engine/PlaybackEngine.h"

namespace {

using namespace enginetest;

TEST(EngineStress, TenThousandRandomCommandsWhileBlocksComplete) {
    std::atomic<int> progress{0};
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {  // a deadlock fails at once instead of at CTest's time-out
        int seen = -1;
        for (int idle = 0; !finished; std::this_thread::sleep_for(std::chrono::seconds(1))) {
            const int now = progress.load();
            idle = now == seen ? idle + 1 : 0;
            seen = now;
            if (idle >= 30) {
                std::fprintf(stderr, "no command finished for 30 s after %d: deadlock\n", now);
                std::abort();
            }
        }
    });

    MessageSink sink;
    auto engine =
        std::make_unique<CPlaybackEngine>(sink.Window(), TestPluginFolder("fakecodec"), &MessageSink::Post);
    const std::u16string paths[] = {
        u"r8000_c2_f20000.fake", u"r44100_c2_f30000_k50.fake", u"r22050_c1_f3000.fake",
        u"r8000_c2_f0.fake",     u"r8000_c2_seekfail.fake",    u"r96000_c2.fake",
        u"nothing.xyz",
    };
    std::mt19937 random(20261218);
    int runs = 0;
    // Runs that a stop ended, with the number of end messages posted when it returned. (A
    // last block that played out just before the stop may still be reported while the stop
    // is under way; the player then sees that the run is over.)
    std::map<uint32_t, size_t> stoppedRuns;
    auto stop = [&] {
        const EngineState before = engine->State();
        const uint32_t run = engine->Run();
        engine->SendCommand(EngineCommand::Stop);
        if (before == EngineState::Playing || before == EngineState::Paused) {
            stoppedRuns[run] = sink.Count(WM_PLAYER_END);
            ASSERT_FALSE(engine->EndsCurrentRun(run));
        }
    };
    for (int i = 0; i < 10000; ++i) {
        const EngineState before = engine->State();
        switch (random() % 8) {
            case 0:
                engine->SetRequestPath(paths[random() % std::size(paths)]);
                engine->SendCommand(EngineCommand::Open);
                break;
            case 1:
            case 2:
                engine->SendCommand(EngineCommand::Play);
                runs += before == EngineState::Stopped && engine->Succeeded();
                break;
            case 3:
                engine->SendCommand(EngineCommand::Pause);
                break;
            case 4:
                stop();
                break;
            case 5:
                engine->SendCommand(EngineCommand::Close);
                break;
            case 6:
                engine->SetSeekTarget(random() % 40000);
                break;
            case 7:
                waveOutSetVolume(engine->WaveOut(), static_cast<DWORD>(random()));
                break;
        }
        const EngineState state = engine->State();
        ASSERT_TRUE(state == EngineState::Closed || state == EngineState::Stopped ||
                    state == EngineState::Playing || state == EngineState::Paused);
        if (state == EngineState::Closed || state == EngineState::Stopped) {
            ASSERT_EQ(engine->BlocksWritten(), engine->BlocksDone()) << "after command " << i;
        }
        if (i % 97 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let tracks end
        progress = i;
    }
    stop();
    EXPECT_EQ(engine->BlocksWritten(), engine->BlocksDone());
    EXPECT_GT(engine->BlocksWritten(), 100u) << "the device hardly played";
    EXPECT_LE(sink.Count(WM_PLAYER_END), static_cast<size_t>(runs));
    std::vector<WPARAM> ends;
    for (const auto& m : sink.Messages())
        if (m.message == WM_PLAYER_END) ends.push_back(m.wParam);
    std::map<WPARAM, int> endsOfRun;
    for (WPARAM run : ends) {
        EXPECT_GE(run, 1u);
        EXPECT_LE(run, engine->Run());
        EXPECT_EQ(++endsOfRun[run], 1) << "run " << run << " ended twice";
    }
    size_t afterStop = 0;
    for (const auto& [run, postedBefore] : stoppedRuns)
        for (size_t i = postedBefore; i < ends.size(); ++i) afterStop += ends[i] == run;
    EXPECT_EQ(afterStop, 0u) << "an end message came after a stop had ended its run";
    EXPECT_GT(stoppedRuns.size(), 50u) << "hardly a run was stopped";
    EXPECT_GT(ends.size(), 10u) << "hardly a run played out";
    size_t reports = 0;
    for (const auto& m : sink.Messages()) {
        if (m.message != WM_PLAYER_POSITION) continue;
        ++reports;
        EXPECT_LE(m.wParam, static_cast<WPARAM>(m.lParam)) << "a position past the end";
        EXPECT_LE(m.lParam, 2) << "no test file lasts three seconds";
    }
    EXPECT_GT(reports, 100u);
    HMODULE module = engine->Codecs().Codecs()[0]->GetModule();
    auto violations = reinterpret_cast<int (*)()>(GetProcAddress(module, "FakeCodecViolations"));
    ASSERT_NE(violations, nullptr);
    EXPECT_EQ(violations(), 0) << "the plug-in saw calls out of order or overlapping";
    engine.reset();
    waveOutSetVolume(nullptr, 0xFFFFFFFFu);
    finished = true;
    watchdog.join();
}

}  // namespace
