// The program's start and end: the state of the controls after start, a skin that cannot
// be used, Exit, and the single instance.
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class StartUp : public PlayerTest {
protected:
    // A second copy in the first one's runtime folder, which must find the first and end;
    // seconds is how long it ran.
    RunResult SecondCopy(const RunOptions& first, double* seconds) const {
        RunOptions second = Options(first.card, "wait 5000\nquit\n");
        second.wav.clear();
        second.runtimeDir = first.runtimeDir;
        second.extraEnv = first.extraEnv;
        second.timeoutMs = 10000;
        const auto start = std::chrono::steady_clock::now();
        RunResult result = RunPlayer(second);
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    }
};

TEST_F(StartUp, ControlsShowTheirStartState) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    RunResult run = RunPlayer(Options(card, Wait(1200) + Shot("start.png") + "quit\n"));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    const Image screen = Screen("start.png");

    // Play is shown and Pause hidden (they share one place).
    const Rect play = skin_.RectOf("Play");
    EXPECT_EQ(skin_.Mismatches(screen, play, skin_.Composite(play, skin_.RefOf("Play", "NormalImage"))), 0);
    // Play mode 2 on, the others off.
    const Rect bar = skin_.RectOf("PlayMode");
    Image modes = skin_.Composite(bar, skin_.RefOf("PlayMode", "NormalImage"));
    Ref hot = skin_.RefOf("PlayMode", "HotImage");
    const int bw = (hot.right - hot.left) / 5;
    hot.left += 2 * bw;
    Rect slice{bar.left + 2 * bw, bar.top, bar.left + 3 * bw, bar.bottom};
    const Image& sheet = skin_.Picture(hot.index);
    for (int y = 0; y < slice.Height(); ++y)
        for (int x = 0; x < bw; ++x) {
            const uint16_t p = sheet.At(hot.left + x, hot.top + y);
            if (p != kKey) modes.At(slice.left + x, slice.top + y) = p;
        }
    EXPECT_EQ(skin_.Mismatches(screen, bar, modes), 0);
    // Volume at 68 of 0..68; progress at 0 of its first range.
    EXPECT_EQ(skin_.Mismatches(screen, skin_.RectOf("Volume"), SliderPicture(skin_, "Volume", 68, 0, 68)), 0);
    EXPECT_EQ(skin_.Mismatches(screen, skin_.RectOf("Progress"), SliderPicture(skin_, "Progress", 0, 0, 100)),
              0);
    // The folder tree lists the card: its root entry and the one folder.
    const Rect tree = skin_.RectOf("Directory");
    const std::vector<uint8_t> rows = ColourMask(screen, tree, Rgb565(skin_.Attr("Directory", "ColorText")));
    int lit = 0;
    for (uint8_t b : rows) lit += b;
    EXPECT_GT(lit, 20);
}

TEST_F(StartUp, ExitEndsTheProgramWhilePlaying) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/long.mp3", 500, 20);
    const std::string script = Wait(600) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(300) +
                               DblTap(CX("File"), RowY("File", 0)) + Wait(800) + TapControl("Exit") +
                               Wait(10000) + "quit\n";
    const auto started = std::chrono::steady_clock::now();
    RunResult run = RunPlayer(Options(card, script));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.stderrText, "");
    EXPECT_LT(seconds, 8.0) << "Exit did not end the program; the script's quit did";
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    EXPECT_GT(ToneAmplitude(wav, 0, wav.Frames(), 500), 1000) << "the track did not play before Exit";
}

TEST_F(StartUp, UnusableSkinEndsWithOneLineNamingTheSkin) {
    std::ifstream in(BinDir() + "/skin.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string good = text.str();
    std::string noPlay = good;
    const size_t at = noPlay.find("Name=\"Play\"");
    ASSERT_NE(at, std::string::npos);
    noPlay.replace(at, 11, "Name=\"Plya\"");
    std::string wrongKind = good;
    const size_t info = wrongKind.find("<Label Name=\"Info\"");
    ASSERT_NE(info, std::string::npos);
    wrongKind.replace(info, 6, "<ScrollLabel");

    struct Case {
        const char* what;
        const char* skin;  // null: no skin.xml at all
        std::string content;
        const char* mentions;
    } cases[] = {
        {"missing", nullptr, "", "not found"},
        {"not xml", "x", "this is not a skin", "skin.xml"},
        {"no Play", "x", noPlay, "\"Play\""},
        {"Info not a label", "x", wrongKind, "\"Info\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = CopyProgram(Out("prog" + std::to_string(++n)));
        if (c.skin) WriteText(folder + "/skin.xml", c.content);
        RunOptions o = Options("", "wait 3000\nquit\n");
        o.timeoutMs = 20000;
        o.program = folder + "/Cadenza2";
        RunResult run = RunPlayer(o);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.stderrText.find(folder + "/skin.xml"), std::string::npos) << run.stderrText;
        EXPECT_NE(run.stderrText.find(c.mentions), std::string::npos) << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    }
}

// A FIFO among the skin's files never blocks the start: the skin file itself is refused
// in one line; an image is named on stderr and the program runs without it, and SIGTERM
// then ends it within a second.
TEST_F(StartUp, FifoInTheSkinDoesNotBlockTheStart) {
    {
        const std::string folder = CopyProgram(Out("fifoskin"));
        ASSERT_EQ(mkfifo((folder + "/skin.xml").c_str(), 0600), 0);
        RunOptions o = Options("", "wait 3000\nquit\n");
        o.timeoutMs = 10000;
        o.program = folder + "/Cadenza2";
        RunResult run = RunPlayer(o);
        ASSERT_FALSE(run.timedOut) << "a FIFO named skin.xml blocked the start";
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.stderrText.find(folder + "/skin.xml"), std::string::npos) << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
    }
    const std::string folder = CopyProgram(Out("fifoimage"));
    fs::copy_file(BinDir() + "/skin.xml", folder + "/skin.xml");
    fs::remove(folder + "/controls.png");
    ASSERT_EQ(mkfifo((folder + "/controls.png").c_str(), 0600), 0);
    RunOptions o = Options("", Shot("up.png") + "wait 20000\nquit\n");
    o.timeoutMs = 15000;
    o.program = folder + "/Cadenza2";
    const int pid = StartPlayer(o, "fifoimage");
    ASSERT_GT(pid, 0);
    // The first script line runs once the loop runs: the screenshot says the start is over.
    const auto waitFor = [](const std::function<bool()>& done, int ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    const bool up = waitFor([&] { return FileExists(Out("up.png")); }, 8000);
    kill(pid, SIGTERM);
    int status = 0;
    const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 1000);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(up) << "the start never finished";
    EXPECT_TRUE(ended) << "SIGTERM did not end the program within a second";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                : "exit status " + std::to_string(WEXITSTATUS(status)));
    std::ifstream err(Out("fifoimage.stderr"));
    std::stringstream text;
    text << err.rdbuf();
    const std::string line = text.str();
    EXPECT_NE(line.find(folder + "/controls.png"), std::string::npos) << line;
    EXPECT_NE(line.find("not a regular file"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

// An FPSInterval the timer cannot use is named once on stderr, and frames are drawn at
// 40 ms: the screenshots show the skin and the elapsed time moving.
TEST_F(StartUp, UnusableFrameIntervalIsNamedAndFramesAreDrawn) {
    std::ifstream in(BinDir() + "/skin.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string good = text.str();
    for (const std::string value : {"0", "-40", "100000"}) {
        SCOPED_TRACE(value);
        std::string bad = good;
        const size_t at = bad.find("FPSInterval=\"");
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, bad.find('"', at + 13) + 1 - at, "FPSInterval=\"" + value + "\"");
        const std::string folder = CopyProgram(Out("fps" + value));
        WriteText(folder + "/skin.xml", bad);
        RunOptions o = Options("", Wait(1500) + Shot("fps" + value + ".png") + "quit\n");
        o.timeoutMs = 20000;
        o.program = folder + "/Cadenza2";
        RunResult run = RunPlayer(o);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_NE(run.stderrText.find("FPSInterval \"" + value + "\""), std::string::npos) << run.stderrText;
        EXPECT_NE(run.stderrText.find("40 ms"), std::string::npos) << run.stderrText;
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
        // The presented screen is the skin, not a black window.
        const Image screen = Screen("fps" + value + ".png");
        const Rect exit = skin_.RectOf("Exit");
        EXPECT_EQ(skin_.Mismatches(screen, exit, skin_.Composite(exit, skin_.RefOf("Exit", "NormalImage"))),
                  0);
    }
}

TEST_F(StartUp, SecondStartBringsTheMinimizedWindowBack) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/long.mp3", 500, 30);
    // Play, minimize: while hidden nothing is drawn, so the time display stays; after the
    // second start the window is back and the time moves on.
    const std::string script = Wait(600) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(300) +
                               DblTap(CX("File"), RowY("File", 0)) + Wait(700) + TapControl("Minimize") +
                               Wait(300) + Shot("hidden1.png") + Wait(1500) + Shot("hidden2.png") +
                               Wait(3500) + Shot("back.png") + "quit\n";
    RunOptions first = Options(card, script);
    first.runtimeDir = Out("runtime");  // the second start must find the first copy
    const int pid = StartPlayer(first, "first");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    double seconds = 0;
    RunResult again = SecondCopy(first, &seconds);
    RunResult run = WaitPlayer(pid, first, "first");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    ASSERT_FALSE(again.timedOut);
    EXPECT_EQ(again.exitStatus, 0) << again.stderrText;
    EXPECT_NE(again.stderrText.find("asked the running copy to show its window"), std::string::npos)
        << again.stderrText;
    EXPECT_EQ(std::count(again.stderrText.begin(), again.stderrText.end(), '\n'), 1) << again.stderrText;

    ExpectTimeFrozenWhileHiddenThenBack();
}

// A process of user "nobody" that tries every way another user had to stop the player:
// it binds the show event's name in the abstract socket namespace and fills its backlog,
// so a connect there blocks for ever, and it makes this user's folder under tmpRoot, open
// to all, with a listening socket of the event's name in it. Never accepts.
pid_t StartSquatter(const std::string& tmpRoot) {
    const std::string folder = tmpRoot + "/cadenza2-" + std::to_string(getuid());
    const std::string abstractName = "Cadenza2.event." + std::to_string(getuid()) + ".Cadenza2_ShowEvent";
    const std::string fileName = folder + "/Cadenza2_ShowEvent.sock";
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid != 0) {
        close(ready[1]);
        char byte = 0;
        const bool up = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (pid > 0 && !up) {
            int status = 0;
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the squatter gave up with status " << WEXITSTATUS(status);
            return -1;
        }
        return pid;
    }
    close(ready[0]);
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0)
        _exit(1);
    auto listenOn = [](const char* path, size_t length, bool abstract) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path, length);
        const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 0) != 0)
            _exit(2);
        // One pending connection fills a backlog of 0.
        const int filler = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(filler, reinterpret_cast<sockaddr*>(&address), size) != 0) _exit(3);
    };
    listenOn(abstractName.data(), abstractName.size(), true);
    if (mkdir(folder.c_str(), 0777) != 0 || chmod(folder.c_str(), 0777) != 0) _exit(4);
    listenOn(fileName.data(), fileName.size(), false);
    if (write(ready[1], "k", 1) != 1) _exit(5);
    for (;;) pause();
}

TEST_F(StartUp, AnotherUserCanNeitherHoldUpTheStartNorTakeTheSingleInstance) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as nobody";
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    // A short folder: the squatter's socket path must fit a socket address.
    char tmpTemplate[] = "/tmp/c2sq-XXXXXX";
    ASSERT_NE(mkdtemp(tmpTemplate), nullptr);
    const std::string tmpRoot = tmpTemplate;
    ASSERT_EQ(chmod(tmpRoot.c_str(), 01777), 0);
    const pid_t squatter = StartSquatter(tmpRoot);
    ASSERT_GT(squatter, 0);

    // The usual start, in a runtime folder of this user's own: the squatter is not met, and
    // single instance holds.
    RunOptions first = Options(card, Wait(4000) + "quit\n");
    first.runtimeDir = Out("runtime");
    first.extraEnv["TMPDIR"] = tmpRoot;
    first.timeoutMs = 15000;
    const int pid = StartPlayer(first, "first");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    double againSeconds = 0;
    RunResult again = SecondCopy(first, &againSeconds);
    EXPECT_FALSE(again.timedOut);
    EXPECT_EQ(again.exitStatus, 0) << again.stderrText;
    EXPECT_NE(again.stderrText.find("already running"), std::string::npos) << again.stderrText;
    EXPECT_LT(againSeconds, 1.0) << "the second start took " << againSeconds << " s";
    RunResult run = WaitPlayer(pid, first, "first");
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    // Without XDG_RUNTIME_DIR the folder under TMPDIR is the squatter's: it is not used,
    // the player says so and runs.
    RunOptions alone = Options(card, "quit\n");
    alone.runtimeDir = "-";
    alone.extraEnv["TMPDIR"] = tmpRoot;
    alone.timeoutMs = 10000;
    const auto started = std::chrono::steady_clock::now();
    RunResult lone = RunPlayer(alone);
    const double loneSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(lone.timedOut);
    EXPECT_EQ(lone.exitStatus, 0) << lone.stderrText;
    EXPECT_NE(lone.stderrText.find(tmpRoot + "/cadenza2-"), std::string::npos) << lone.stderrText;
    EXPECT_EQ(std::count(lone.stderrText.begin(), lone.stderrText.end(), '\n'), 1) << lone.stderrText;
    EXPECT_LT(loneSeconds, 3.0) << "a start and quit took " << loneSeconds << " s";

    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
    fs::remove_all(tmpRoot);
}

}  // namespace
}  // namespace e2e
