// Transport as a listener meets it: taps in the last moments of a track, quick second taps
// on the buttons, files that cannot be opened, and a Play/Pause pair that tells the truth.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Transport : public PlayerTest {
protected:
    // Tree rows: 0 the root, then the card's folders by name.
    std::string OpenFolder(int row) const {
        return Wait(600) + Tap(CX("Directory"), RowY("Directory", row)) + Wait(300);
    }
    std::string PlayRow(int k) const { return DblTap(CX("File"), RowY("File", k)); }
    std::string Press(const std::string& verb, int x, int y) const {
        return verb + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    // A press and release on "Progress" where it means pos of min..max.
    std::string ReleaseProgressAt(int pos, int min, int max) const {
        const int x = SliderX("Progress", pos, min, max), y = CY("Progress");
        return Press("down", x, y) + Wait(60) + Press("up", x, y);
    }
    // The rows of the file list that show the colour of the current entry.
    std::vector<int> MarkedRows(const Image& screen, const std::string& list) const {
        const Rect r = skin_.RectOf(list);
        const std::vector<uint8_t> mask = ColourMask(screen, r, Rgb565(skin_.Attr(list, "ColorHilight")));
        std::vector<int> rows;
        for (int y = 0; y < r.Height(); ++y) {
            bool any = false;
            for (int x = 0; x < r.Width(); ++x) any |= mask[size_t(y) * r.Width() + x] != 0;
            const int row = y / rowPitch_;
            if (any && (rows.empty() || rows.back() != row)) rows.push_back(row);
        }
        return rows;
    }
    // Which of Play and Pause the screen shows: "Play", "Pause", or "" for neither.
    std::string ShownTransportButton(const Image& screen) const {
        for (const char* name : {"Play", "Pause"}) {
            const Rect r = skin_.RectOf(name);
            if (skin_.Mismatches(screen, r, skin_.Composite(r, skin_.RefOf(name, "NormalImage"))) == 0)
                return name;
        }
        return "";
    }
};

// Consecutive repeats heard as one: what ToneSequence reports for back-to-back runs.
std::vector<int> Merged(const std::vector<int>& tones) {
    std::vector<int> out;
    for (int t : tones)
        if (out.empty() || out.back() != t) out.push_back(t);
    return out;
}

std::string Show(const std::vector<int>& v) {
    std::ostringstream out;
    for (int t : v) out << t << ' ';
    return out.str();
}

const std::vector<double> kTones = {440, 660, 880, 1100};  // files a, b, c, d

// Each cycle plays a (one second) and acts d ms before its end, d swept over the last half
// second; Stop ends the cycle. In mode 2 a late end message would start b (or skip to c)
// where the tap meant something else; a lost second tap leaves out what it should start.
TEST_F(Transport, TapsInTheLastHalfSecondOfATrackDoWhatTheySay) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    const char* names[] = {"a.flac", "b.flac", "c.flac", "d.flac"};
    for (size_t i = 0; i < 4; ++i) MakeTone(card + "/A/" + names[i], kTones[i], 1.0);
    struct Case {
        const char* what;
        std::function<std::string(int d)> action;  // ends with the wait before the Stop
        std::vector<int> cycle;                    // the tones one cycle plays
        int lead = 0;                              // ms of the action before its tap lands
    };
    const Case cases[] = {
        {"Stop", [&](int) { return TapControl("Stop") + Wait(500); }, {0}},
        {"Next", [&](int) { return TapControl("Next") + Wait(500); }, {0, 1}},
        {"Next twice quickly",
         [&](int) { return TapControl("Next") + Wait(250) + TapControl("Next") + Wait(500); },
         {0, 1, 2}},
        {"double tap on another file", [&](int) { return PlayRow(2) + Wait(500); }, {0, 2}},
        {"Progress released at the start",
         [&](int) { return ReleaseProgressAt(0, 0, 1) + Wait(500); },
         {0},
         60},
        {"Pause, then Stop",
         [&](int) { return TapControl("Pause") + Wait(600) + TapControl("Stop") + Wait(300); },
         {0}},
        // The rest of a plays out after the resume, then b starts and plays until the Stop.
        {"Pause, then Play 300 ms later",
         [&](int d) { return TapControl("Pause") + Wait(300) + TapControl("Play") + Wait(d + 500); },
         {0, 1}},
    };
    const int offsets[] = {500, 450, 400, 350, 300, 250, 200, 150, 100, 50};

    // The cases run side by side, each player in its own namespace and with its own WAV.
    struct Started {
        RunOptions options;
        std::string tag;
        int pid;
    };
    std::vector<Started> runs;
    for (size_t c = 0; c < std::size(cases); ++c) {
        std::string script = OpenFolder(1);
        for (int d : offsets)
            script += PlayRow(0) + Wait(1000 - d - cases[c].lead) + cases[c].action(d) + TapControl("Stop") +
                      Wait(300);
        const std::string tag = "sweep" + std::to_string(c);
        RunOptions o = Options(card, script + "quit\n");
        o.wav = Out(tag + ".wav");
        o.timeoutMs = 120000;
        runs.push_back({o, tag, StartPlayer(o, tag)});
    }
    for (size_t c = 0; c < runs.size(); ++c) {
        SCOPED_TRACE(cases[c].what);
        const RunResult run = WaitPlayer(runs[c].pid, runs[c].options, runs[c].tag);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        std::vector<int> expected;
        for (size_t i = 0; i < std::size(offsets); ++i)
            expected.insert(expected.end(), cases[c].cycle.begin(), cases[c].cycle.end());
        Wav wav;
        ASSERT_TRUE(ReadWav(runs[c].options.wav, &wav));
        const std::vector<int> heard = ToneSequence(wav, kTones);
        EXPECT_EQ(heard, Merged(expected)) << "heard " << Show(heard);
    }
}

TEST_F(Transport, PlayAndPauseShowWhatTheEngineDoes) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    // 300 Hz in second 0, 400 in second 1, ...: the WAV tells which second played.
    std::vector<double> steps;
    for (int k = 0; k < 6; ++k) steps.push_back(300 + 100 * k);
    MakeSteppedTone(card + "/A/steps.flac", steps);
    const std::string script =
        OpenFolder(1) + PlayRow(0) + Wait(700) +
        // Play 300 ms after Pause, on the same spot: the second press is a double click.
        TapControl("Pause") + Wait(300) + TapControl("Play") + Wait(800) + Shot("resumed.png") +
        // Released while stopped, Progress only keeps the target: Play is what to tap next.
        TapControl("Stop") + Wait(300) + ReleaseProgressAt(3, 0, 6) + Wait(300) + Shot("target.png") +
        TapControl("Play") + Wait(1500) + Shot("fromTarget.png") + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    const Image resumed = Screen("resumed.png"), target = Screen("target.png"),
                fromTarget = Screen("fromTarget.png");
    EXPECT_EQ(LabelTextMismatch(resumed, "Status", u"状态: 播放"), 0);
    EXPECT_EQ(ShownTransportButton(resumed), "Pause");
    EXPECT_EQ(LabelTextMismatch(target, "Status", u"状态: 停止"), 0);
    EXPECT_EQ(ShownTransportButton(target), "Play");
    EXPECT_EQ(LabelTextMismatch(fromTarget, "Status", u"状态: 播放"), 0);
    EXPECT_EQ(ShownTransportButton(fromTarget), "Pause");
    // Seconds 0 and 1 around the pause, then from the target: 3 and 4, on the first tap.
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    EXPECT_EQ(ToneSequence(wav, steps), (std::vector<int>{0, 1, 3, 4}));
}

TEST_F(Transport, ProgressReleasedBeforeAnyFileLeavesTheScreenAsItWas) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    const int y = CY("Progress"), from = CX("Progress"), to = skin_.RectOf("Progress").right - 20;
    const std::string script = Wait(800) + Shot("before.png") + Press("down", from, y) + Wait(100) +
                               Press("move", to, y) + Wait(200) + Shot("dragging.png") + Press("up", to, y) +
                               Wait(300) + Shot("after.png") + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    const Image before = Screen("before.png"), dragging = Screen("dragging.png"), after = Screen("after.png");
    for (const char* name : {"Status", "Progress"}) {
        SCOPED_TRACE(name);
        const Rect r = skin_.RectOf(name);
        EXPECT_GT(skin_.Mismatches(dragging, r, before), 0) << "the drag showed nothing";
        EXPECT_EQ(skin_.Mismatches(after, r, before), 0);
    }
}

TEST_F(Transport, UnplayableFilesArePassedOverAndAFailureSaysSo) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/1 good.flac", 440, 1.0);
    WriteText(card + "/A/2 broken.mp3", "this is no audio at all");
    MakeTone(card + "/A/3 good.flac", 880, 1.5);
    const std::string script = OpenFolder(1) + PlayRow(0) + Wait(1600) + Shot("skipped.png") +
                               TapControl("Prev") + Wait(600) + PlayRow(1) + Wait(400) + Shot("failed.png") +
                               "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    // The end of the first file went on to the third; Prev went back past the broken one.
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    EXPECT_EQ(ToneSequence(wav, {440, 880}), (std::vector<int>{0, 1, 0}));
    const Image skipped = Screen("skipped.png");
    EXPECT_EQ(LabelTextMismatch(skipped, "Status", u"状态: 播放"), 0);
    EXPECT_EQ(MarkedRows(skipped, "File"), std::vector<int>{2});

    // The broken file stopped what played: nothing is shown as playing any more.
    const Image failed = Screen("failed.png");
    EXPECT_EQ(LabelTextMismatch(failed, "Status", u"状态: 未打开"), 0);
    EXPECT_EQ(ShownTransportButton(failed), "Play");
    EXPECT_EQ(MarkedRows(failed, "File"), std::vector<int>{});
    EXPECT_EQ(MarkedRows(failed, "Directory"), std::vector<int>{});
    const Rect info = skin_.RectOf("Info");
    EXPECT_EQ(skin_.Mismatches(failed, info, skin_.Background()), 0) << "the old Info stayed";
}

// The CPU time (user and system, in clock ticks) the process has used so far.
long CpuTicks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

TEST_F(Transport, AFolderOfBrokenFilesEndsTheWalkAndIdles) {
    const std::string card = Out("card");
    fs::create_directories(card + "/Broken");
    fs::create_directories(card + "/Good");
    WriteText(card + "/Broken/x1.mp3", "");
    WriteText(card + "/Broken/x2.flac", "fLaC and nothing more");
    WriteText(card + "/Broken/x3.ogg", "OggS");
    MakeTone(card + "/Good/tone.flac", 440, 1.0);
    // The track from Good ends while Broken is shown, in mode 3: the walk starts at the
    // first entry and would go round for ever if it did not give up.
    const std::string script = OpenFolder(2) + PlayRow(0) + Wait(100) + Tap(ModeX(3), CY("PlayMode")) +
                               Wait(100) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(2000) +
                               Shot("gaveUp.png") + Wait(3500) + "quit\n";
    RunOptions o = Options(card, script);
    const int pid = StartPlayer(o, "walk");
    ASSERT_GT(pid, 0);
    // Well after the walk (which ends about 2 s after start) and before the quit.
    std::this_thread::sleep_for(4000ms);
    const long ticksBefore = CpuTicks(pid);
    std::this_thread::sleep_for(2000ms);
    const long ticksAfter = CpuTicks(pid);
    const RunResult run = WaitPlayer(pid, o, "walk");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    ASSERT_GE(ticksBefore, 0);
    // An idle player draws only what changes; a walk that spins takes a whole core.
    const long hz = sysconf(_SC_CLK_TCK);
    EXPECT_LT(ticksAfter - ticksBefore, 2 * hz / 5) << "more than a fifth of a core while idle";

    const Image gaveUp = Screen("gaveUp.png");
    const int closed = LabelTextMismatch(gaveUp, "Status", u"状态: 未打开");
    const int stopped = LabelTextMismatch(gaveUp, "Status", u"状态: 停止");
    EXPECT_TRUE(closed == 0 || stopped == 0);
    EXPECT_EQ(ShownTransportButton(gaveUp), "Play");
    EXPECT_EQ(MarkedRows(gaveUp, "File"), std::vector<int>{});
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    EXPECT_EQ(ToneSequence(wav, {440}), std::vector<int>{0});
    EXPECT_NEAR(wav.Frames() / double(wav.rate), 1.0, 0.1) << "the good track played once";
}

}  // namespace
}  // namespace e2e
