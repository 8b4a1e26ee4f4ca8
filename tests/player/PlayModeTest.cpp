// The five play modes: what follows the end of a track, and what Next and Prev play.
#include <filesystem>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::vector<double> kTones = {440, 660, 880};

class PlayModes : public PlayerTest {
protected:
    // Folder A with three tones of the given length.
    std::string Card(double seconds) {
        std::string card = Out("card");
        fs::create_directories(card + "/A");
        MakeTone(card + "/A/t1.mp3", kTones[0], seconds);
        MakeTone(card + "/A/t2.ogg", kTones[1], seconds);
        MakeTone(card + "/A/t3.flac", kTones[2], seconds);
        return card;
    }
    std::string Start(int mode, int row) const {
        return Wait(600) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(300) +
               Tap(ModeX(mode), CY("PlayMode")) + Wait(100) + DblTap(CX("File"), RowY("File", row));
    }
    std::vector<int> Heard(double* seconds = nullptr) {
        Wav wav;
        EXPECT_TRUE(ReadWav(Out("played.wav"), &wav));
        if (seconds) *seconds = wav.rate ? wav.Frames() / double(wav.rate) : 0;
        return ToneSequence(wav, kTones);
    }
};

TEST_F(PlayModes, EndOfTrackFollowsTheMode) {
    struct Case {
        int mode, row;
        std::vector<int> heard;         // the start of what is heard
        double minSeconds, maxSeconds;  // of audio in all
    } cases[] = {
        {0, 0, {0}, 0.8, 1.3},          // stops after the track
        {1, 1, {1}, 3.0, 99},           // the same track again and again
        {2, 0, {0, 1, 2}, 2.8, 3.3},    // in order, stops after the last
        {3, 1, {1, 2, 0, 1}, 4.0, 99},  // in order, round and round
        {4, 2, {2}, 3.0, 99},           // the same track again
    };
    const std::string card = Card(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        fs::remove(Out("played.wav"));
        RunResult run = RunPlayer(Options(card, Start(c.mode, c.row) + Wait(2500) + "quit\n", 4));
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        double seconds = 0;
        const std::vector<int> heard = Heard(&seconds);
        ASSERT_GE(heard.size(), c.heard.size());
        EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + c.heard.size()), c.heard);
        if (c.mode == 1 || c.mode == 4) {
            EXPECT_EQ(heard.size(), 1u);
        }
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
    }
}

TEST_F(PlayModes, NextAndPrevFollowTheMode) {
    struct Case {
        int mode, row;
        std::vector<std::string> presses;
        std::vector<int> heard;
    } cases[] = {
        {0, 1, {"Next", "Prev", "Prev"}, {1, 0}},             // Next does nothing; Prev stops at the first
        {1, 1, {"Next", "Prev"}, {1, 0}},                     // Next replays; Prev moves back
        {2, 2, {"Next", "Prev", "Prev", "Prev"}, {2, 1, 0}},  // nothing after the last or before the first
        {3, 2, {"Next", "Prev", "Prev"}, {2, 0, 2, 1}},       // wraps both ways
        {4, 1, {"Next", "Prev"}, {1}},                        // always the same track
    };
    const std::string card = Card(20.0);
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        std::string script = Start(c.mode, c.row) + Wait(500);
        for (const std::string& press : c.presses) script += TapControl(press) + Wait(500);
        fs::remove(Out("played.wav"));
        RunResult run = RunPlayer(Options(card, script + "quit\n"));
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        double seconds = 0;
        EXPECT_EQ(Heard(&seconds), c.heard);
        // Every press in modes 1 and 4 restarted a track, so playing never paused for long.
        EXPECT_GT(seconds, 0.4 * c.presses.size());
    }
}

TEST_F(PlayModes, TappingTheActiveModeKeepsItOn) {
    const std::string card = Card(1.0);
    const std::string script = Wait(600) + Tap(ModeX(2), CY("PlayMode")) + Wait(200) + Shot("mode2.png") +
                               Tap(ModeX(4), CY("PlayMode")) + Wait(200) + Shot("mode4.png") + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    const Rect bar = skin_.RectOf("PlayMode");
    const Ref normal = skin_.RefOf("PlayMode", "NormalImage"), hot = skin_.RefOf("PlayMode", "HotImage");
    const int bw = (hot.right - hot.left) / 5;
    auto expected = [&](int on) {
        Image e = skin_.Composite(bar, normal);
        const Image& sheet = skin_.Picture(hot.index);
        for (int y = 0; y < bar.Height(); ++y)
            for (int x = 0; x < bw; ++x) {
                const uint16_t p = sheet.At(hot.left + on * bw + x, hot.top + y);
                if (p != kKey) e.At(bar.left + on * bw + x, bar.top + y) = p;
            }
        return e;
    };
    EXPECT_EQ(skin_.Mismatches(Screen("mode2.png"), bar, expected(2)), 0);
    EXPECT_EQ(skin_.Mismatches(Screen("mode4.png"), bar, expected(4)), 0);
}

}  // namespace
}  // namespace e2e
