// The real program's threads (user interface, engine, decoder, wave output) under quick
// transport commands; built and run under ThreadSanitizer too.
#include <filesystem>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class Threads : public PlayerTest {};

TEST_F(Threads, QuickTransportWhilePlaying) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/one.mp3", 440, 4);
    // This track lasts only a second, so it can end by itself between two taps and its end then
    // competes with the commands.
    MakeTone(card + "/A/two.flac", 660, 1);
    MakeTone(card + "/A/three.ogg", 880, 4, 1);
    std::string script = Wait(800) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(300) +
                         Tap(ModeX(3), CY("PlayMode")) + DblTap(CX("File"), RowY("File", 0)) + Wait(400);
    const std::string transport[] = {"Pause", "Play", "Next", "Stop", "Play", "Prev", "Next", "Next"};
    for (int round = 0; round < 3; ++round) {
        // 60 ms is short enough for a press to arrive while the threads still deal with the one
        // before.
        for (const std::string& press : transport) script += TapControl(press) + Wait(60);
        script += Tap(SliderX("Progress", 1, 0, 4), CY("Progress")) + Wait(60);
        script += Tap(SliderX("Volume", 30, 0, 68), CY("Volume")) + Wait(200);
    }
    // Exit is tapped with quit still 20 seconds away, so the threads have to shut down on the
    // button's account.
    script += Wait(1500) + TapControl("Exit") + Wait(20000) + "quit\n";
    RunOptions o = Options(card, script, 2);
    // The script's waits add up to about 25 seconds; the rest is room for the much slower
    // ThreadSanitizer build.
    o.timeoutMs = 240000;
    RunResult run = RunPlayer(o);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    // Sanitizer reports go to stderr under a name containing this word, so a data race is caught
    // here by its text.
    EXPECT_EQ(run.stderrText.find("Sanitizer"), std::string::npos) << run.stderrText;
}

}  // namespace
}  // namespace e2e
