// The player at home on a desktop or a device: keys, the zoomed window with its title and
// icon, full screen with both fits, pointer input mapped back through the zoom, the media
// controls on a private session bus, and a window nobody could see refused.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/player/PlayerFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The command's standard output (its errors are dropped).
std::string Capture(const std::string& command) {
    std::string out;
    // The command runs through a shell, so callers can prefix variables and redirect output, and
    // have to do their own quoting. The exit status is dropped: a command that cannot run looks
    // like one that printed nothing.
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Polls about every 50 ms until done() holds or the time is up. The check after the loop counts a
// condition that came true during the last sleep.
bool WaitUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A helper program the test starts, reads one line from and ends again.
class Helper {
public:
    Helper() = default;
    // A copy would hold the same process id, and both destructors would signal and wait for it.
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;
    ~Helper() {
        // The check matters: after a failed fork the id is -1, and kill with -1 signals every
        // process the user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Collects the ended child so it does not stay behind as a zombie. This blocks until
            // the program has really gone.
            waitpid(pid_, nullptr, 0);
        }
    }
    // Runs args with fd 5 a pipe; returns the first line the program writes to it.
    std::string Start(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return {};
        pid_ = fork();
        if (pid_ == 0) {
            // The programs are told the number 5 on their command lines, so the pipe's write end
            // has to sit exactly there before the exec.
            dup2(fds[1], 5);
            const int null = open("/dev/null", O_RDWR);
            // Keeps the helper's own output out of the test's and gives it no input to wait for.
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            // execvp finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // Reached only when the exec failed. The child's end of the pipe closes with it, so
            // the parent reads an end of file and returns an empty line. _exit leaves out the exit
            // handlers and buffered output inherited from the test process.
            _exit(127);
        }
        // While the parent kept its copy of the write end open, a child that died would never show
        // as an end of file.
        close(fds[1]);
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        // The ten seconds hold for each wait, not for the whole line, as the text may arrive in
        // pieces.
        while (line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
            char c[256];
            const ssize_t n = read(fds[0], c, sizeof c);
            if (n <= 0) break;
            line.append(c, static_cast<size_t>(n));
        }
        close(fds[0]);
        // Without a newline find returns npos and substr keeps everything read so far, so a
        // program that wrote nothing gives an empty string, which callers take as failure.
        return line.substr(0, line.find('\n'));
    }

private:
    pid_t pid_ = -1;
};

// An X server of its own, without a window manager.
class VirtualScreen {
public:
    // With -displayfd the server looks for a free display number itself and reports it through the
    // pipe, so screens of tests running side by side do not collide. A reply of "7" becomes the
    // display ":7".
    bool Start(int width, int height) {
        const std::string number =
            xvfb_.Start({"Xvfb", "-displayfd", "5", "-nolisten", "tcp", "-screen", "0",
                         std::to_string(width) + "x" + std::to_string(height) + "x24"});
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    const std::string& Display() const { return display_; }
    std::string Run(const std::string& command) const {
        return Capture("DISPLAY=" + display_ + " " + command);
    }
    // The player's window, once it is there.
    std::string PlayerWindow() const {
        std::string id;
        // The result of the wait is not passed on: after ten seconds without a window the id is
        // still empty, and callers check for that.
        WaitUntil(
            [&] {
                id = Run("xdotool search --name Cadenza2");
                // xdotool prints one id per line; the first is kept.
                id = id.substr(0, id.find('\n'));
                return !id.empty();
            },
            10000);
        return id;
    }

private:
    Helper xvfb_;
    std::string display_;
};

// A session bus of its own.
class SessionBus {
public:
    bool Start(const std::string& dir) {
        // --nofork keeps the daemon in the very process Helper started, so Helper's destructor can
        // end it. The socket lies in dir, apart from the user's own session bus.
        address_ = daemon_.Start({"dbus-daemon", "--session", "--nofork", "--print-address=5",
                                  "--address=unix:path=" + dir + "/bus"});
        return !address_.empty();
    }
    const std::string& Address() const { return address_; }
    std::string Busctl(const std::string& arguments) const {
        // The quotes keep the shell from interpreting characters in the address.
        return Capture("DBUS_SESSION_BUS_ADDRESS='" + address_ + "' busctl --user " + arguments);
    }
    // busctl VERB on the player's object and interface, then arguments.
    std::string Player(const std::string& verb, const std::string& arguments) const {
        // The short JSON form comes without extra spaces, which the tests rely on when they search
        // it as text.
        return Busctl(
            "--json=short " + verb +
            " org.mpris.MediaPlayer2.cadenza2 /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player " +
            arguments);
    }

private:
    Helper daemon_;
    std::string address_;
};

class Desktop : public PlayerTest {
protected:
    // A grab of areaWidth x areaHeight host pixels shows the player's screenshot zoomed
    // nearest-neighbour into (x0, y0, width, height), with black around it. The ticker
    // scrolls between the two pictures and is left out.
    void ExpectZoomedPicture(const std::string& grabFile, int areaWidth, int areaHeight, const Image& still,
                             int x0, int y0, int width, int height) const {
        // An ASSERT in here leaves only this helper, not the test that called it.
        Image grab;
        ASSERT_TRUE(LoadPng(grabFile, &grab)) << grabFile;
        ASSERT_EQ(grab.width, areaWidth);
        ASSERT_EQ(grab.height, areaHeight);
        const Rect ticker = skin_.RectOf("Ticker");
        // Differences are counted and reported once at the end. A check per pixel could print a
        // million messages for a 1200 x 900 grab.
        int wrong = 0, border = 0;
        for (int y = 0; y < grab.height; ++y) {
            for (int x = 0; x < grab.width; ++x) {
                // The border is sorted out first, so the division below always lands inside the
                // still picture.
                if (x < x0 || x >= x0 + width || y < y0 || y >= y0 + height) {
                    border += grab.At(x, y) != 0;
                    continue;
                }
                // Goes back from the display to the skin, rounding down. With a 480-pixel still
                // shown 960 wide from x0 = 120, columns 120 and 121 give 0 and column 122 gives 1.
                const int sx = (x - x0) * still.width / width, sy = (y - y0) * still.height / height;
                // The ticker's rectangle is in skin coordinates, so it can be compared only after
                // the mapping back.
                if (sx >= ticker.left && sx < ticker.right && sy >= ticker.top && sy < ticker.bottom)
                    continue;
                wrong += grab.At(x, y) != still.At(sx, sy);
            }
        }
        EXPECT_EQ(border, 0) << "the border is not black";
        EXPECT_EQ(wrong, 0) << "the display does not show the picture zoomed";
    }

    // Like the helpers around it this does nothing itself: it returns lines of the player's
    // script, which tests join into one string. The waits let the player settle before and after
    // the tap.
    std::string OpenFolderA() const {
        return Wait(600) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(300);
    }
    // Rows count from 0, so row 0 plays the first file of the folder that is open.
    std::string PlayRow(int k) const { return DblTap(CX("File"), RowY("File", k)); }
    static std::string Key(const std::string& name) { return "key " + name + "\n"; }
    bool ScreenshotExists(const std::string& name) const { return FileExists(Out(name)); }
};

// ------------------------------------------------------------------ keys

TEST_F(Desktop, KeysDoWhatTheirButtonsDo) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/1.flac", 440, 4);
    MakeTone(card + "/A/2.flac", 660, 4);
    MakeTone(card + "/A/3.flac", 880, 4);
    // Each row runs the same script with other key names, so the expectations below hold for both
    // sets.
    struct Case {
        const char* what;
        const char* playPause;
        const char* next;
        const char* prev;
        const char* stop;
    } cases[] = {{"keyboard", "space", "right", "left", "s"},
                 {"media keys", "playpause", "next", "prev", "stop"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second round must not pass on the recording left by the first.
        fs::remove(Out("played.wav"));
        const std::string script = OpenFolderA() + PlayRow(0) + Wait(800) + Key(c.next) + Wait(800) +
                                   Key(c.prev) + Wait(800) + Key(c.playPause) + Wait(300) +
                                   Shot("paused.png") + Key(c.playPause) + Wait(300) + Shot("resumed.png") +
                                   Key(c.stop) + Wait(300) + Shot("stopped.png") + Key(c.playPause) +
                                   Wait(800) + "quit\n";
        RunResult run = RunPlayer(Options(card, script));
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        Wav wav;
        ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
        // The first track, Next to the second, Prev back to the first; after Stop, Play starts
        // the first again.
        EXPECT_EQ(ToneSequence(wav, {440, 660, 880}), (std::vector<int>{0, 1, 0}));
        // About 3.5 s are played: three stretches of 0.8 s, 0.3 s after the resume and 0.8 s after
        // the stop. The multiplication has to come before the division, as 25 / 10 alone would be
        // 2.
        EXPECT_GT(wav.Frames(), size_t(wav.rate) * 25 / 10);

        // Play and Pause share one place on the skin. While a track plays the Pause picture is
        // expected there, otherwise the Play picture.
        const Rect spot = skin_.RectOf("Play");
        const Image playShown = skin_.Composite(spot, skin_.RefOf("Play", "NormalImage"));
        const Image pauseShown = skin_.Composite(spot, skin_.RefOf("Pause", "NormalImage"));
        const Image paused = Screen("paused.png"), resumed = Screen("resumed.png"),
                    stopped = Screen("stopped.png");
        EXPECT_EQ(LabelTextMismatch(paused, "Status", u"状态: 暂停"), 0);
        EXPECT_EQ(skin_.Mismatches(paused, spot, playShown), 0);
        EXPECT_EQ(LabelTextMismatch(resumed, "Status", u"状态: 播放"), 0);
        EXPECT_EQ(skin_.Mismatches(resumed, spot, pauseShown), 0);
        EXPECT_EQ(LabelTextMismatch(stopped, "Status", u"状态: 停止"), 0);
        EXPECT_EQ(skin_.Mismatches(stopped, spot, playShown), 0);
    }
}

TEST_F(Desktop, VolumeKeysStepTheVolumeSliderAlongTheCurve) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/tone.flac", 500, 4);
    std::string downs;
    // Alternates the two names of the key, 30 presses each, so both have to work to get from step
    // 68 down to 8.
    for (int i = 0; i < 60; ++i) downs += Key(i % 2 ? "down" : "volumedown");
    // Full, then 60 steps down to 8, then two up to 10.
    const std::string script = OpenFolderA() + PlayRow(0) + Wait(900) + downs + Wait(900) + Key("up") +
                               Key("volumeup") + Wait(900) + Shot("volume.png") + "quit\n";
    RunResult run = RunPlayer(Options(card, script));
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    ASSERT_GT(wav.Frames(), size_t(wav.rate) * 25 / 10);
    // Frames in a tenth of a second, the unit for the positions below.
    const size_t tenth = wav.rate / 10;
    const int full = PeakLevel(wav, 2 * tenth, 4 * tenth);
    // With a silent recording the levels expected below would be near zero as well and would match
    // without proving anything.
    ASSERT_GT(full, 1000);
    // The script holds each volume for 0.9 s. The sample from 1.3 s lies in the second stretch, at
    // step 8, where the curve gives 42707 of 65533 or about 65 percent; the one from 2.2 s lies in
    // the third, at step 10, about 74 percent. The margins keep both clear of the changes.
    EXPECT_NEAR(PeakLevel(wav, 13 * tenth, 3 * tenth), full * 42707.0 / 65533, full * 0.01 + 2);
    EXPECT_NEAR(PeakLevel(wav, 22 * tenth, 3 * tenth), full * 48617.0 / 65533, full * 0.01 + 2);
    // The slider shows it too.
    EXPECT_EQ(skin_.Mismatches(Screen("volume.png"), skin_.RectOf("Volume"),
                               SliderPicture(skin_, "Volume", 10, 0, 68)),
              0);
}

// ------------------------------------------------------------------ a real window

TEST_F(Desktop, WindowZoomsToTheScreenShowsTitleAndIconAndTakesRealKeys) {
    // Every outside program the test runs is looked up first, so a machine without one skips the
    // test and does not fail it.
    for (const char* tool : {"Xvfb", "xdotool", "xprop", "xwininfo", "import"}) {
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    VirtualScreen screen;
    ASSERT_TRUE(screen.Start(1920, 1080));
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/tagged.mp3", 440, 5, 2, {{"title", "正弦 A"}});
    // The waits leave room for the steps made from outside. During the first two seconds the
    // window is found and its plain title read; in the seven after playing.png the key is pressed,
    // the window resized and its picture taken.
    RunOptions options = Options(card, Wait(2000) + OpenFolderA() + PlayRow(0) + Wait(1500) +
                                           Shot("playing.png") + Wait(7000) + Shot("paused.png") + "quit\n");
    options.extraEnv = {
        {"CADENZA2_VIDEO", "sdl"}, {"DISPLAY", screen.Display()}, {"SDL_AUDIODRIVER", "dummy"}};
    // The player runs beside the test, so the test can act on its window meanwhile. WaitPlayer
    // further down collects the result and has to come before the recording is read.
    const int pid = StartPlayer(options, "player");
    ASSERT_GT(pid, 0);
    const std::string window = screen.PlayerWindow();
    ASSERT_FALSE(window.empty()) << "no window named Cadenza2 appeared";

    // 480 x 272 on 1920 x 1080: zoom 2, the window's size fixed by it.
    const std::string geometry = screen.Run("xwininfo -id " + window);
    // The newline is part of the search, so a width of 9600 would not match.
    EXPECT_NE(geometry.find("Width: 960\n"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Height: 544\n"), std::string::npos) << geometry;
    // The quotes on both sides demand the bare name: no track has been started yet.
    EXPECT_NE(screen.Run("xprop -id " + window + " _NET_WM_NAME").find("= \"Cadenza2\""), std::string::npos);
    EXPECT_NE(screen.Run("xprop -id " + window + " _NET_WM_ICON").find("Icon (48 x 48)"), std::string::npos);

    // While the track plays its title is in the window's.
    ASSERT_TRUE(WaitUntil([&] { return ScreenshotExists("playing.png"); }, 15000));
    EXPECT_NE(screen.Run("xprop -id " + window + " _NET_WM_NAME").find("正弦 A - Cadenza2"),
              std::string::npos);
    // A real key press: Space pauses, as a tap on Pause does.
    screen.Run("xdotool mousemove 960 540 key space");
    // Made larger, the window keeps the skin's shape: zoom 2 in 1200 x 900, on black.
    Pause(500);
    screen.Run("xdotool windowmove " + window + " 0 0 windowsize " + window + " 1200 900");
    Pause(800);
    // Taken while the player is paused, so apart from the ticker the picture has to agree with
    // paused.png, which the script saves later.
    screen.Run("import -window " + window + " " + Out("resized.png"));
    RunResult run = WaitPlayer(pid, options, "player");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    const Image paused = Screen("paused.png");
    EXPECT_EQ(LabelTextMismatch(paused, "Status", u"状态: 暂停"), 0);
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    EXPECT_LT(wav.Frames(), size_t(wav.rate) * 4);  // the 5 s track stopped early
    // 960 x 544 centred in 1200 x 900 leaves (1200 - 960) / 2 = 120 at the sides and (900 - 544) /
    // 2 = 178 above and below.
    ExpectZoomedPicture(Out("resized.png"), 1200, 900, paused, 120, 178, 960, 544);
}

// Full screen on a display larger than the skin: the picture as the player drew it, zoomed
// nearest-neighbour and centred on black; pointer input reaches the controls through the
// zoom, and a tap on the border goes nowhere.
TEST_F(Desktop, FullScreenBothFitsShowThePictureAndMapThePointer) {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/tone.flac", 440, 3);
    // Mode "1" takes a whole zoom: 1280 / 480 and 800 / 272 both round down to 2, which gives 960
    // x 544 at (160, 128). Mode "fill" takes the full width: 1280 * 272 / 480 is 725 rounded down,
    // and half of the 75 rows left over puts the top at 37.
    struct Case {
        const char* mode;
        int x, y, width, height;  // where the picture must lie on 1280 x 800
    } cases[] = {{"1", 160, 128, 960, 544}, {"fill", 0, 37, 1280, 725}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode gets a server of its own, which ends with this turn of the loop.
        VirtualScreen screen;
        ASSERT_TRUE(screen.Start(1280, 800));
        fs::remove(Out("played.wav"));
        // The wait below takes this file's existence as the sign that the player has drawn, so one
        // left from the first mode would end it at once.
        fs::remove(Out("still.png"));
        RunOptions options = Options(card, Wait(1500) + Shot("still.png") + Wait(9000) + "quit\n");
        options.extraEnv = {{"CADENZA2_VIDEO", "sdl"},
                            {"CADENZA2_FULLSCREEN", c.mode},
                            {"DISPLAY", screen.Display()},
                            {"SDL_AUDIODRIVER", "dummy"}};
        const int pid = StartPlayer(options, "player");
        ASSERT_GT(pid, 0);
        ASSERT_FALSE(screen.PlayerWindow().empty());
        ASSERT_TRUE(WaitUntil([&] { return ScreenshotExists("still.png"); }, 15000));
        Pause(300);
        // Grabbed before any click, while the display should still show what still.png holds.
        screen.Run("import -window root " + Out("grab.png"));

        // Doubling the coordinate and adding 1 gives the pixel's middle in half pixels, hence 960
        // and 544 as twice the skin's 480 x 272. In mode "1", sx = 10 gives 160 + 21 * 960 / 960 =
        // 181, and in "fill" 21 * 1280 / 960 = 28.
        auto host = [&](int sx, int sy) {
            // The centre of screen pixel (sx, sy) on the display.
            return std::to_string(c.x + (2 * sx + 1) * c.width / 960) + " " +
                   std::to_string(c.y + (2 * sy + 1) * c.height / 544);
        };
        // On the top border, where coordinates divided by the zoom without the offset would
        // land on Exit.
        const int exitX = CX("Exit") * c.width / 480, exitY = CY("Exit") * c.width / 480;
        // The click proves something only if it really falls above the picture. The "fill" border
        // is the tighter one: 37 rows at a zoom of 8 / 3 allow Exit's centre to lie at most 13
        // rows down the skin.
        ASSERT_LT(exitY, c.y);
        screen.Run("xdotool mousemove " + std::to_string(exitX) + " " + std::to_string(exitY) + " click 1");
        Pause(300);
        screen.Run("xdotool mousemove " + host(CX("Directory"), RowY("Directory", 1)) + " click 1");
        Pause(400);
        // Two clicks 60 ms apart make the double tap that starts a file.
        screen.Run("xdotool mousemove " + host(CX("File"), RowY("File", 0)) +
                   " click --repeat 2 --delay 60 1");
        RunResult run = WaitPlayer(pid, options, "player");
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
        Wav wav;
        ASSERT_TRUE(ReadWav(Out("played.wav"), &wav)) << "the taps through the zoom played nothing";
        EXPECT_EQ(ToneSequence(wav, {440}), (std::vector<int>{0}));

        ExpectZoomedPicture(Out("grab.png"), 1280, 800, Screen("still.png"), c.x, c.y, c.width, c.height);
    }
}

TEST_F(Desktop, ExplicitSdlWithAnInvisibleDriverSaysSoAndExits1) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        // The script asks for nothing but to quit, which otherwise ends with status 0, so the 1
        // below can only come from the refusal.
        RunOptions options = Options(Out("card"), "quit\n");
        options.extraEnv = {{"CADENZA2_VIDEO", "sdl"}, {"SDL_VIDEODRIVER", driver}};
        RunResult run = RunPlayer(options);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 1);
        // Exactly one line is wanted, and it has to name both the driver and the setting that does
        // work without a display.
        EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
        EXPECT_NE(run.stderrText.find(driver), std::string::npos) << run.stderrText;
        EXPECT_NE(run.stderrText.find("CADENZA2_VIDEO=headless"), std::string::npos) << run.stderrText;
    }
}

// ------------------------------------------------------------------ media controls

// The number in busctl's JSON for a property.
double Number(const std::string& json) {
    // The value starts 7 characters on, after "data": with its quotes and colon; atof stops at the
    // closing brace, so {"type":"d","data":0.5} gives 0.5. A reply without that field, such as an
    // empty one, gives -1.
    const size_t at = json.find("\"data\":");
    return at == std::string::npos ? -1 : std::atof(json.c_str() + at + 7);
}

class MediaControls : public Desktop {
protected:
    void SetUp() override {
        // Has to come first, as the bus puts its socket into dir_.
        Desktop::SetUp();
        for (const char* tool : {"dbus-daemon", "busctl"}) {
            // Skipping in SetUp also keeps the test's body from running, so no test here goes on
            // without a bus.
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        ASSERT_TRUE(bus_.Start(dir_));
    }
    RunOptions BusOptions(const std::string& card, const std::string& script) const {
        RunOptions options = Options(card, script);
        // Points the player at the private bus, where it cannot meet a player on the user's own
        // session.
        options.extraEnv = {{"DBUS_SESSION_BUS_ADDRESS", bus_.Address()}};
        return options;
    }
    bool WaitForPlayerOnBus() const {
        return WaitUntil(
            [&] { return bus_.Busctl("list").find("org.mpris.MediaPlayer2.cadenza2") != std::string::npos; },
            10000);
    }
    // Returns the JSON as busctl printed it, without the line end. While the player does not
    // answer this is empty, so tests can poll it.
    std::string Property(const std::string& name) const {
        std::string value = bus_.Player("get-property", name);
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }
    // Belongs to the fixture, so each test gets a fresh daemon, ended by the Helper inside.
    SessionBus bus_;
};

TEST_F(MediaControls, BusCallsActAsTheButtonsAndPropertiesTellWhatPlays) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    MakeTone(card + "/A/tagged.mp3", 500, 8, 2, {{"title", "正弦 A"}, {"artist", "测试"}, {"album", "音调"}});
    const std::string script =
        OpenFolderA() + PlayRow(0) + Wait(700) + TapControl("Pause") + Wait(30000) + "quit\n";
    // The script pauses the track by itself and then only waits. Its 30 seconds are an upper
    // limit, since the Quit call further down ends the player long before.
    RunOptions options = BusOptions(card, script);
    const int pid = StartPlayer(options, "player");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForPlayerOnBus());
    ASSERT_TRUE(
        WaitUntil([&] { return Property("PlaybackStatus").find("Paused") != std::string::npos; }, 10000));

    const std::string metadata = Property("Metadata");
    EXPECT_NE(metadata.find(R"("xesam:title":{"type":"s","data":"正弦 A"})"), std::string::npos) << metadata;
    EXPECT_NE(metadata.find(R"("xesam:artist":{"type":"as","data":["测试"]})"), std::string::npos)
        << metadata;
    EXPECT_NE(metadata.find(R"("xesam:album":{"type":"s","data":"音调"})"), std::string::npos) << metadata;
    EXPECT_NE(metadata.find(R"("mpris:trackid":{"type":"o","data":"/)"), std::string::npos) << metadata;
    // The length is in microseconds, so for this 8 s track the digits 80 accept 8.0 up to just
    // under 8.1 s, which leaves room for the padding an MP3 encoder adds.
    EXPECT_NE(metadata.find(R"("mpris:length":{"type":"x","data":80)"), std::string::npos) << metadata;
    const std::string root = bus_.Busctl(
        "--json=short get-property org.mpris.MediaPlayer2.cadenza2 /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2 "
        "Identity");
    EXPECT_NE(root.find("Cadenza2"), std::string::npos) << root;

    // PlayPause resumes: the rest of the track is heard.
    bus_.Player("call", "PlayPause");
    EXPECT_TRUE(
        WaitUntil([&] { return Property("PlaybackStatus").find("Playing") != std::string::npos; }, 3000));
    Pause(1000);
    bus_.Player("set-property", "Volume d 0.05");  // step three of the 68: 3.4 rounded down
    Pause(1000);
    bus_.Player("set-property", "Volume d 0.5");
    // Exact equality is possible because 0.5 * 68 is the whole step 34, and 34 / 68 gives back
    // exactly 0.5.
    EXPECT_TRUE(WaitUntil([&] { return Number(Property("Volume")) == 0.5; }, 3000)) << Property("Volume");
    Pause(1500);
    bus_.Busctl("call org.mpris.MediaPlayer2.cadenza2 /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2 Quit");
    RunResult run = WaitPlayer(pid, options, "player");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    // Without the resume only the 0.7 s before the pause would be recorded; with it about 4.2 s
    // are.
    ASSERT_GT(wav.Frames(), size_t(wav.rate) * 3) << "PlayPause did not resume";
    const size_t tenth = wav.rate / 10;
    const int full = PeakLevel(wav, 2 * tenth, 4 * tenth);
    ASSERT_GT(full, 1000);
    // Volume 0.05 is step 3 of the curve, 17261: the quietest stretch. Volume 0.5 is step 34,
    // which is 65070, up to the end.
    int quietest = full;
    // Tries each tenth of a second, since the exact moment of the volume change is not known. A
    // tenth that spans a change has the louder part's peak, so the minimum comes from one lying
    // wholly in the quiet second. A tenth of silence would fail the check too. The end of the
    // recording is left out.
    for (size_t at = 0; at + tenth <= wav.Frames() - tenth; at += tenth) {
        quietest = std::min(quietest, PeakLevel(wav, at, tenth));
    }
    EXPECT_NEAR(quietest, full * 17261.0 / 65533, full * 0.01 + 2);
    // Looks at 0.4 s that end a tenth before the recording does. Step 34 is still over 99 percent
    // of full, so the tolerance is a narrow 3.
    EXPECT_NEAR(PeakLevel(wav, wav.Frames() - 5 * tenth, 4 * tenth), full * 65070.0 / 65533, 3);
}

TEST_F(MediaControls, SeekAndSetPositionMoveThePlaybackAndTheEndIsSignalled) {
    if (!OnPath("dbus-monitor")) GTEST_SKIP() << "dbus-monitor is not installed";
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    // The tone tells the position: the expectations below count on one second per step, so 4 s
    // into the track is step 4, at 700 Hz.
    MakeSteppedTone(card + "/A/steps.flac", {300, 400, 500, 600, 700, 800});
    const std::string monitorLog = Out("monitor.txt");
    // The monitor's output must go to the file: if it held Capture's pipe open, Capture would not
    // return until the monitor ended. The shell puts it in the background and prints its process
    // id. It is started before the player so that the first change to "Playing" is recorded.
    const std::string monitor = "DBUS_SESSION_BUS_ADDRESS='" + bus_.Address() +
                                "' dbus-monitor \"type='signal',member='PropertiesChanged',path='/org/mpris/"
                                "MediaPlayer2'\" \"type='signal',member='Seeked'\" >" +
                                monitorLog + " 2>/dev/null & echo $!";
    const int monitorPid = std::atoi(Capture(monitor).c_str());
    ASSERT_GT(monitorPid, 0);
    RunOptions options = BusOptions(card, OpenFolderA() + PlayRow(0) + Wait(15000) + "quit\n");
    const int pid = StartPlayer(options, "player");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForPlayerOnBus());
    ASSERT_TRUE(
        WaitUntil([&] { return Property("PlaybackStatus").find("Playing") != std::string::npos; }, 10000));
    Pause(500);
    // From about 0.5 s on to 4 s.
    bus_.Player("call", "Seek x 3500000");
    Pause(300);
    // Read at once into a string and judged after the player has ended, so a wrong value does not
    // leave the player running.
    const std::string position = Property("Position");
    // SetPosition counts only for the track playing: another track's id is ignored.
    const std::string metadata = Property("Metadata");
    const std::string idField = R"("mpris:trackid":{"type":"o","data":")";
    // idField ends with the quote that opens the value, so the track's id runs from here to the
    // next quote.
    const size_t idAt = metadata.find(idField) + idField.size();
    const std::string track = metadata.substr(idAt, metadata.find('"', idAt) - idAt);
    // Had this call been obeyed, the tone of step 2 would be heard between steps 4 and 1, and the
    // sequence below would show it.
    bus_.Player("call", "SetPosition ox /org/cadenza2/track/999 2000000");
    Pause(300);
    bus_.Player("call", "SetPosition ox " + track + " 1000000");
    // From 1 s the track has about five seconds left, so this waits for its natural end; nothing
    // stops it from outside.
    ASSERT_TRUE(
        WaitUntil([&] { return Property("PlaybackStatus").find("Stopped") != std::string::npos; }, 10000));
    Pause(300);
    bus_.Busctl("call org.mpris.MediaPlayer2.cadenza2 /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2 Quit");
    RunResult run = WaitPlayer(pid, options, "player");
    // The monitor is no child of the test and no destructor ends it, so it is stopped before the
    // first check that could leave the test.
    kill(monitorPid, SIGTERM);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;

    const double at = Number(position);
    // The seek adds 3.5 s to at least 0.5 s already played, and the position is read some 0.3 s
    // later, so it lies a little above 4 s; the unit is microseconds.
    EXPECT_GE(at, 4000000) << position;
    EXPECT_LT(at, 5000000) << position;
    Wav wav;
    ASSERT_TRUE(ReadWav(Out("played.wav"), &wav));
    // Step 0, the seek to 4, then from 1 to the end.
    EXPECT_EQ(ToneSequence(wav, {300, 400, 500, 600, 700, 800}), (std::vector<int>{0, 4, 1, 2, 3, 4, 5}));

    std::ifstream in(monitorLog);
    std::stringstream text;
    text << in.rdbuf();
    const std::string signals = text.str();
    const size_t playing = signals.find("string \"Playing\"");
    ASSERT_NE(playing, std::string::npos) << signals;
    // Searched from the first "Playing" on, so a "Stopped" reported before the track began does
    // not count.
    EXPECT_NE(signals.find("string \"Stopped\"", playing), std::string::npos) << "no change at the end\n"
                                                                              << signals;
    EXPECT_NE(signals.find("member=Seeked"), std::string::npos) << signals;
}

TEST_F(MediaControls, RaiseBringsTheMinimizedWindowBack) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    // Much longer than the script, so the time still moves when the window is back.
    MakeTone(card + "/A/long.mp3", 500, 30);
    // While hidden nothing is drawn, so the time display stays; once raised it moves on.
    const std::string script = OpenFolderA() + PlayRow(0) + Wait(700) + TapControl("Minimize") + Wait(300) +
                               Shot("hidden1.png") + Wait(1500) + Shot("hidden2.png") + Wait(3000) +
                               Shot("back.png") + "quit\n";
    RunOptions options = BusOptions(card, script);
    const int pid = StartPlayer(options, "player");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForPlayerOnBus());
    // Raise may come only once both hidden pictures are taken. The script then waits 3 s before
    // the last one, which leaves time for the call to arrive and the display to move on.
    ASSERT_TRUE(WaitUntil([&] { return ScreenshotExists("hidden2.png"); }, 15000));
    bus_.Busctl("call org.mpris.MediaPlayer2.cadenza2 /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2 Raise");
    RunResult run = WaitPlayer(pid, options, "player");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    ExpectTimeFrozenWhileHiddenThenBack();
}

TEST_F(Desktop, WithoutASessionBusThePlayerRunsQuietly) {
    const std::string card = Out("card");
    fs::create_directories(card + "/A");
    RunOptions options = Options(card, OpenFolderA() + "quit\n");
    // Names a socket that does not exist, where leaving the variable alone could let the player
    // find the real session bus of whoever runs the test.
    options.extraEnv = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + Out("no-bus")}};
    RunResult run = RunPlayer(options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0);
    // Even a warning would fail here: a missing bus has to pass without a word.
    EXPECT_EQ(run.stderrText, "");
}

}  // namespace
}  // namespace e2e
