// The input script: a script file turns into pointer messages at their times, a
// screenshot of what was presented, and a close; lines it cannot read are skipped.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "SurfaceFixture.h"
#include "WindowFixture.h"
#include "platform/gdi/Display.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/Png.h"

namespace {

// Runs a written script against a real window and checks the messages that arrive, their times,
// the saved screenshot and the final close. The script path goes into the environment before the
// window is created, a known picture is presented, and then a message loop collects pointer and
// key messages until WM_QUIT. Only after that loop are the records compared with the expected
// table and the shot with the picture, because the script does its work while the loop runs.
uint16_t Picture(int x, int y) {
    return static_cast<uint16_t>(x * 2048 / 40 + y * 37);
}

struct Taken {
    UINT message;
    WPARAM wParam;
    int x, y;
    DWORD at;  // milliseconds after the first peek
};

class ScriptTest : public WindowTest {};

TEST_F(ScriptTest, ScriptTurnsIntoMessagesAtTheirTimesAndShotsAndQuit) {
    char dir[] = "/tmp/display_script_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string script = std::string(dir) + "/input.txt";
    const std::string shot = std::string(dir) + "/shot.png";
    {
        // The enclosing block closes the stream, so the whole script is on disk before the window
        // appears.
        std::ofstream out(script);
        out << "# taps and a drag\n"
               "wait 100\n"
               "tap 10 20\n"
               "wait 100\n"
               "dbltap 30 40   # the second press is a double click\n"
               "down 50 8\n"
               "move 51 9\n"
               "up 52 10\n"
               "tap 52 9\n"  // close to the press before: a double click
               "tap 80 9\n"  // after a double click, a first press again
               "wait 600\n"
               "tap 80 9\n"  // too late to pair with it
               "tap 90 9\n"  // too far from the press before
               "key space\n"
               "key volumedown\n"
               "key nosuchkey\n"  // skipped
               "nonsense 1 2\n"
               "tap 70000 1\n"
               "\n"
               "shot "
            << shot
            << "\n"
               "wait 50\n"
               "quit\n";
    }
    // Read when the first window appears.
    ASSERT_EQ(setenv("CADENZA2_SCRIPT", script.c_str(), 1), 0);

    MessageLog& log = NewLog();
    HWND w = Create(&log, 40, 30);
    ShowWindow(w, SW_SHOW);
    std::unique_ptr<DirectDraw> dd;
    ASSERT_EQ(DirectDrawCreate(&dd), DD_OK);
    DDSURFACEDESC desc{};
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    std::unique_ptr<DisplaySurface> primary;
    ASSERT_EQ(dd->CreateSurface(&desc, &primary), DD_OK);
    auto back = MakeSurface(*dd, 40, 30);
    Paint(*back, Picture);
    // The shot shows what was last presented, so the picture has to be on the screen before the
    // loop starts.
    ASSERT_EQ(primary->Blt(nullptr, back.get(), nullptr, 0), DD_OK);

    std::vector<Taken> taken;
    std::vector<WPARAM> keys;
    bool quit = false;
    MSG msg;
    const DWORD start = GetTickCount();
    // The five-second limit turns a script that never quits into a failed assertion instead of a
    // hang.
    while (!quit && GetTickCount() - start < 5000) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(2);
            continue;
        }
        if (msg.message == WM_QUIT) quit = true;
        // The range covers move, left press, left release and left double click, whose message
        // numbers are consecutive.
        if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_LBUTTONDBLCLK) {
            EXPECT_EQ(msg.hwnd, w);
            // Positions beyond the 40 by 30 window, such as 80,9, are still delivered to it and
            // recorded unchanged.
            taken.push_back(
                {msg.message, msg.wParam, LOWORD(msg.lParam), HIWORD(msg.lParam), GetTickCount() - start});
        }
        if (msg.message == WM_APP_KEYDOWN) {
            EXPECT_EQ(msg.hwnd, w);
            keys.push_back(msg.wParam);
        }
        // Dispatching is what lets the window receive WM_CLOSE and go away, which the checks after
        // the loop rely on.
        DispatchMessageW(&msg);
    }
    ASSERT_TRUE(quit) << "the script's quit never closed the window";
    // The unknown key name leaves no entry between or after the two real ones.
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_SPACE, VK_VOLUME_DOWN}));
    EXPECT_TRUE(log.Saw(WM_CLOSE, 0));
    EXPECT_FALSE(IsWindow(w));

    // Times are the running sum of the waits: 100, then 100 + 100 = 200, then 200 + 600 = 800. A
    // double tap gives press, release, double click, release. The press at 52,9 pairs with the one
    // at 50,8, but the next at 80,9 starts afresh. At 800 the press at 90,9 is ten pixels from its
    // predecessor and stays single. The unreadable line and the tap at 70000 add no rows.
    const std::vector<Taken> expected = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 10, 20, 100},
        {WM_LBUTTONUP, 0, 10, 20, 100},
        {WM_LBUTTONDOWN, MK_LBUTTON, 30, 40, 200},
        {WM_LBUTTONUP, 0, 30, 40, 200},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, 30, 40, 200},
        {WM_LBUTTONUP, 0, 30, 40, 200},
        {WM_LBUTTONDOWN, MK_LBUTTON, 50, 8, 200},
        {WM_MOUSEMOVE, MK_LBUTTON, 51, 9, 200},
        {WM_LBUTTONUP, 0, 52, 10, 200},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, 52, 9, 200},
        {WM_LBUTTONUP, 0, 52, 9, 200},
        {WM_LBUTTONDOWN, MK_LBUTTON, 80, 9, 200},
        {WM_LBUTTONUP, 0, 80, 9, 200},
        {WM_LBUTTONDOWN, MK_LBUTTON, 80, 9, 800},
        {WM_LBUTTONUP, 0, 80, 9, 800},
        {WM_LBUTTONDOWN, MK_LBUTTON, 90, 9, 800},
        {WM_LBUTTONUP, 0, 90, 9, 800},
    };
    // The sizes must match before the loop uses one index for both lists.
    ASSERT_EQ(taken.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i].message, expected[i].message);
        EXPECT_EQ(taken[i].wParam, expected[i].wParam);
        EXPECT_EQ(taken[i].x, expected[i].x);
        EXPECT_EQ(taken[i].y, expected[i].y);
        // A message due at 100 passes from 98 on, and the next check lets it be up to a second
        // late, which leaves room for a busy machine.
        EXPECT_GE(taken[i].at + 2, expected[i].at);  // never early (ticks may round down)
        EXPECT_LT(taken[i].at, expected[i].at + 1000);
    }

    // Reading waits until the loop has ended, since the script writes the shot before its quit.
    const PixelImage image = ReadPng(shot);
    ASSERT_GT(image.width, 0);
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            uint8_t rgb[3];
            WidenRgb565(Picture(x, y), rgb);
            ASSERT_EQ(std::memcmp(image.At(x, y), rgb, 3), 0) << x << "," << y;
        }
    }
    // rmdir removes only an empty folder, so both files go first.
    std::remove(shot.c_str());
    std::remove(script.c_str());
    rmdir(dir);
}

}  // namespace
