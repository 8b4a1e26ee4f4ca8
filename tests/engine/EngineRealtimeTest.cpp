// The engine against the null device in real time, where it matters when things happen.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "EngineFixtures.h"
#include "player/engine/PlaybackEngine.h"

namespace {

using namespace enginetest;
using namespace std::chrono_literals;

// A command that ends a run while its last block is still queued: the reset returns the
// block, and no end of track is posted, then or later. The next run still ends once.
TEST(EngineRealtime, EndingARunWhileItsLastBlockIsQueuedPostsNoEnd) {
    // Each round builds its own sink and engine, so the block and message counts below start from
    // zero both times.
    for (const bool pauseFirst : {false, true}) {
        SCOPED_TRACE(pauseFirst ? "paused, then stopped" : "stopped while playing");
        MessageSink sink;
        CPlaybackEngine engine(sink.Window(), TestPluginFolder("fakecodec"), &MessageSink::Post);
        engine.SetRequestPath(u"r8000_c2_f2000.fake");  // a quarter of a second: three blocks
        engine.SendCommand(EngineCommand::Open);
        ASSERT_TRUE(engine.Succeeded());
        engine.SendCommand(EngineCommand::Play);
        // The run number is read after Play, because it is Play that begins a run; it names this
        // run in the checks further down.
        const uint32_t first = engine.Run();
        // All three queued, the last one flagged, long before it can have been heard.
        while (engine.BlocksWritten() < 3) std::this_thread::sleep_for(1ms);
        if (pauseFirst) {
            engine.SendCommand(EngineCommand::Pause);
            // Longer than the 250 ms of audio, so a pause that failed to hold the device would let
            // the track play out here.
            std::this_thread::sleep_for(300ms);
        }
        engine.SendCommand(EngineCommand::Stop);
        EXPECT_EQ(engine.BlocksDone(), 3u) << "the reset returned every block";
        EXPECT_FALSE(engine.EndsCurrentRun(first));
        // Again longer than the whole track: an end message that was merely late would have
        // arrived before the count is read.
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(sink.Count(WM_PLAYER_END), 0u);

        // Stopped from a pause, the next run plays: the stop did not leave the device held.
        engine.SendCommand(EngineCommand::Play);
        const uint32_t second = engine.Run();
        EXPECT_NE(second, first);
        ASSERT_TRUE(sink.WaitFor(WM_PLAYER_END, 1, 3000));
        // Time for a wrong second end message to turn up before the list is taken.
        std::this_thread::sleep_for(200ms);
        std::vector<WPARAM> ends;
        for (const auto& m : sink.Messages())
            if (m.message == WM_PLAYER_END) ends.push_back(m.wParam);
        // The end message carries its run's number in wParam, so this checks both that there is
        // one end and that it belongs to the second run.
        EXPECT_EQ(ends, std::vector<WPARAM>{second});
        EXPECT_TRUE(engine.EndsCurrentRun(second));
        EXPECT_FALSE(engine.EndsCurrentRun(first)) << "an end of an earlier run is stale";
        // The count goes on across runs: three blocks returned by the stop plus three played out.
        EXPECT_EQ(engine.BlocksDone(), 6u);
    }
}

// The file holds 80000 frames, ten seconds at 8000 Hz, so it cannot run out during the test and
// its end cannot be mistaken for a pause.
TEST(EngineRealtime, PausedPositionStaysAndRunsOnAfterPlay) {
    MessageSink sink;
    CPlaybackEngine engine(sink.Window(), TestPluginFolder("fakecodec"), &MessageSink::Post);
    engine.SetRequestPath(u"r8000_c2_f80000.fake");
    engine.SendCommand(EngineCommand::Open);
    engine.SendCommand(EngineCommand::Play);
    std::this_thread::sleep_for(250ms);
    engine.SendCommand(EngineCommand::Pause);
    MMTIME t = {};
    // Asks for the position in sample frames; the field is set once and serves all three queries.
    t.wType = TIME_SAMPLES;
    waveOutGetPosition(engine.WaveOut(), &t, sizeof t);
    const DWORD paused = t.u.sample;
    // 250 ms of play is about 2000 frames; asking for only 800 leaves room for a slow start of the
    // device.
    EXPECT_GT(paused, 8000u / 10);
    std::this_thread::sleep_for(300ms);
    waveOutGetPosition(engine.WaveOut(), &t, sizeof t);
    EXPECT_EQ(t.u.sample, paused);
    engine.SendCommand(EngineCommand::Play);
    std::this_thread::sleep_for(200ms);
    waveOutGetPosition(engine.WaveOut(), &t, sizeof t);
    // 200 ms should add about 1600 frames, and the limits are 400 and 3200. Had the 300 ms pause
    // counted as played, its 2400 frames would bring the gain to about 4000, beyond the upper
    // limit.
    EXPECT_GT(t.u.sample, paused + 8000u / 20);
    EXPECT_LT(t.u.sample, paused + 8000u * 4 / 10) << "the pause was not counted as played";
}

// The engine is held by a pointer so that its destruction can be timed by itself. It is destroyed
// while stopped with the file still open, as no Close is sent.
TEST(EngineRealtime, DestroyingWhileParkedReturnsWithinAboutASecond) {
    MessageSink sink;
    auto engine =
        std::make_unique<CPlaybackEngine>(sink.Window(), TestPluginFolder("fakecodec"), &MessageSink::Post);
    engine->SetRequestPath(u"r8000_c2_f80000.fake");
    engine->SendCommand(EngineCommand::Open);
    engine->SendCommand(EngineCommand::Play);
    engine->SendCommand(EngineCommand::Stop);
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1300ms);
}

// The test takes its messages with PeekMessageW and never dispatches them, so this procedure only
// has to give the default answers that creating and destroying the window need.
LRESULT IgnoreMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(EngineRealtime, MessagesReachTheWindowsQueue) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &IgnoreMessages;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = u"EngineTestWindow";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    HWND window = CreateWindowExW(0, u"EngineTestWindow", u"", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    {
        // The inner scope destroys the engine before the window, so nothing is posted to a handle
        // that is already gone.
        CPlaybackEngine engine(window, TestPluginFolder("fakecodec"));  // posts with PostMessageW
        engine.SetRequestPath(u"r8000_c2_f12000.fake");                 // a second and a half
        engine.SendCommand(EngineCommand::Open);
        ASSERT_TRUE(engine.Succeeded());
        engine.SendCommand(EngineCommand::Play);
        std::vector<WPARAM> positions;
        int ends = 0;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (ends == 0 && std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            // The two message numbers are the ends of a filter range: messages outside it are left
            // in the queue. Messages are read on the thread that created the window, as the queue
            // belongs to that thread.
            while (PeekMessageW(&msg, window, WM_PLAYER_POSITION, WM_PLAYER_END, PM_REMOVE)) {
                if (msg.message == WM_PLAYER_POSITION) {
                    // The length is in whole seconds, rounded down: 12000 frames at 8000 Hz are
                    // 1.5 s, reported as 1.
                    EXPECT_EQ(msg.lParam, 1);
                    positions.push_back(msg.wParam);
                }
                ends += msg.message == WM_PLAYER_END;
            }
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(positions, (std::vector<WPARAM>{0, 0, 1}))  // at open, then each second
            << "got " << positions.size() << " reports";
    }
    // The window has to go first, since a class with a window still open cannot be unregistered.
    DestroyWindow(window);
    UnregisterClassW(u"EngineTestWindow", GetModuleHandleW(nullptr));
}

}  // namespace
