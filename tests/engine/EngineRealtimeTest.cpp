// The engine against the null device in real time, where it matters when things happen.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "EngineFixtures.h"
#include "player/PlaybackEngine.h"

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
    std::this_thread::sleep_for(60ms);  // all three queued, the last not yet heard
    ASSERT_EQ(sink.Count(WM_PLAYER_END), 0u);
    engine.SendCommand(CmdStop);
    EXPECT_EQ(sink.Count(WM_PLAYER_END), 1u) << "posted by the reset, before the stop returned";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sink.Count(WM_PLAYER_END), 1u);
    EXPECT_EQ(engine.BlocksWritten(), 3u);
    EXPECT_EQ(engine.BlocksDone(), 3u);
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
    auto engine = std::make_unique<CPlaybackEngine>(sink.Window(), TestPluginFolder("fakecodec"),
                                                    &MessageSink::Post);
    engine->SetRequestPath(u"r8000_c2_f80000.fake");
    engine->SendCommand(CmdOpen);
    engine->SendCommand(CmdPlay);
    engine->SendCommand(CmdStop);
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1300ms);
}

}  // namespace
