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

TEST(EngineRealtime, StoppingWhileTheLastBlockIsQueuedPostsTheEnd) {
    MessageSink sink;
    CPlaybackEngine engine(sink.Window(), TestPluginFolder("fakecodec"), &MessageSink::Post);
    engine.SetRequestPath(u"r8000_c2_f2000.fake");  // a quarter of a second: three blocks
    engine.SendCommand(CmdOpen);
    ASSERT_TRUE(engine.Succeeded());
    engine.SendCommand(CmdPlay);
    // Held as soon as all three are queued, so the last cannot be heard meanwhile.
    while (engine.BlocksWritten() < 3) std::this_thread::sleep_for(1ms);
    engine.SendCommand(CmdPause);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(sink.Count(WM_PLAYER_END), 0u);
    engine.SendCommand(CmdStop);
    EXPECT_EQ(sink.Count(WM_PLAYER_END), 1u) << "posted by the reset, before the stop returned";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sink.Count(WM_PLAYER_END), 1u);
    EXPECT_EQ(engine.BlocksWritten(), 3u);
    EXPECT_EQ(engine.BlocksDone(), 3u);
    // Stopped from a pause, the next run plays: the stop did not leave the device held.
    engine.SendCommand(CmdPlay);
    EXPECT_TRUE(sink.WaitFor(WM_PLAYER_END, 2, 3000));
    EXPECT_EQ(engine.BlocksDone(), 6u);
}

TEST(EngineRealtime, PausedPositionStaysAndRunsOnAfterPlay) {
    MessageSink sink;
    CPlaybackEngine engine(sink.Window(), TestPluginFolder("fakecodec"), &MessageSink::Post);
    engine.SetRequestPath(u"r8000_c2_f80000.fake");
    engine.SendCommand(CmdOpen);
    engine.SendCommand(CmdPlay);
    std::this_thread::sleep_for(250ms);
    engine.SendCommand(CmdPause);
    MMTIME t = {};
    t.wType = TIME_SAMPLES;
    waveOutGetPosition(engine.WaveOut(), &t, sizeof t);
    const DWORD paused = t.u.sample;
    EXPECT_GT(paused, 8000u / 10);
    std::this_thread::sleep_for(300ms);
    waveOutGetPosition(engine.WaveOut(), &t, sizeof t);
    EXPECT_EQ(t.u.sample, paused);
    engine.SendCommand(CmdPlay);
    std::this_thread::sleep_for(200ms);
    waveOutGetPosition(engine.WaveOut(), &t, sizeof t);
    EXPECT_GT(t.u.sample, paused + 8000u / 20);
    EXPECT_LT(t.u.sample, paused + 8000u * 4 / 10) << "the pause was not counted as played";
}

TEST(EngineRealtime, DestroyingWhileParkedReturnsWithinAboutASecond) {
    MessageSink sink;
    auto engine =
        std::make_unique<CPlaybackEngine>(sink.Window(), TestPluginFolder("fakecodec"), &MessageSink::Post);
    engine->SetRequestPath(u"r8000_c2_f80000.fake");
    engine->SendCommand(CmdOpen);
    engine->SendCommand(CmdPlay);
    engine->SendCommand(CmdStop);
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1300ms);
}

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
        CPlaybackEngine engine(window, TestPluginFolder("fakecodec"));  // posts with PostMessageW
        engine.SetRequestPath(u"r8000_c2_f12000.fake");                 // a second and a half
        engine.SendCommand(CmdOpen);
        ASSERT_TRUE(engine.Succeeded());
        engine.SendCommand(CmdPlay);
        std::vector<WPARAM> positions;
        int ends = 0;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (ends == 0 && std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            while (PeekMessageW(&msg, window, WM_PLAYER_POSITION, WM_PLAYER_END, PM_REMOVE)) {
                if (msg.message == WM_PLAYER_POSITION) {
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
    DestroyWindow(window);
    UnregisterClassW(u"EngineTestWindow", GetModuleHandleW(nullptr));
}

}  // namespace
