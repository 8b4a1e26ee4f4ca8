// The sdl backend in a virtual X server: the child program opens a real window,
// presents, reads the scripted taps back as messages and leaves the script's shot.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/PlayerHarness.h"
#include "tests/support/Png.h"

namespace {

std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, n > 0 ? static_cast<size_t>(n) : 0);
    return self.substr(0, self.rfind('/'));
}

TEST(SdlSmokeTest, RealWindowPresentsTakesScriptedTapsAndWritesAShot) {
    if (!e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    char dir[] = "/tmp/display_sdl_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string script = std::string(dir) + "/input.txt";
    const std::string shot = std::string(dir) + "/shot.png";
    {
        std::ofstream out(script);
        out << "wait 400\ntap 12 34\nwait 50\ndbltap 20 20\nwait 50\nshot " << shot << "\nwait 50\nquit\n";
    }
    // The X client libraries SDL loads and unloads keep allocations LeakSanitizer cannot
    // attribute once they are unmapped; the child's leak check would only see those.
    const std::string command =
        "env -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 "
        "CADENZA2_VIDEO=sdl CADENZA2_SCALE=2 "
        "CADENZA2_SCRIPT=" +
        script + " SDL_AUDIODRIVER=dummy " + "xvfb-run -a -s '-screen 0 320x240x24' " + ProgramFolder() +
        "/display_sdl_child";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child reported a failure (see its line above)";

    const PixelImage image = ReadPng(shot);
    ASSERT_GT(image.width, 0);
    ASSERT_EQ(image.width, 80);
    ASSERT_EQ(image.height, 60);
    for (int y = 0; y < 60; y += 7) {
        for (int x = 0; x < 80; x += 5) {
            uint8_t rgb[3];
            WidenRgb565(static_cast<uint16_t>(x * 800 + y), rgb);
            ASSERT_EQ(std::memcmp(image.At(x, y), rgb, 3), 0) << x << "," << y;
        }
    }
    std::remove(shot.c_str());
    std::remove(script.c_str());
    rmdir(dir);
}

TEST(SdlSmokeTest, BackendThatCannotStartSaysWhatToSetInOneLine) {
    char dir[] = "/tmp/display_nosdl_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string errors = std::string(dir) + "/stderr.txt";
    // X11 forced, but no X server to talk to.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u CADENZA2_SCRIPT CADENZA2_VIDEO=sdl "
        "SDL_VIDEODRIVER=x11 " +
        ProgramFolder() + "/display_sdl_child 2>" + errors;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);  // the child runs on, without the sdl backend
    std::ifstream in(errors);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_NE(first.find("sdl"), std::string::npos) << first;
    EXPECT_NE(first.find("CADENZA2_VIDEO=headless"), std::string::npos) << first;
    EXPECT_NE(second.find("sdl smoke: the sdl backend did not start"), std::string::npos) << second;
    std::remove(errors.c_str());
    rmdir(dir);
}

}  // namespace
