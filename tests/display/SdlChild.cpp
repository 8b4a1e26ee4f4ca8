// Runs inside a virtual X server for the sdl backend's smoke test: a real window,
// a presentation, scripted taps read back as messages, hide and show, and a shot
// (the script's). Exit code 0 when everything held; otherwise a line on stderr says what.
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/gdi/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/window/Window.h"

namespace {

int gPresses = 0, gReleases = 0, gDoubles = 0;
bool gPressAtTarget = false;

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (GetWindowLongW(window, GWL_USERDATA) != 0) {
        if (message == WM_LBUTTONDOWN) {
            ++gPresses;
            gPressAtTarget |= LOWORD(lParam) == 12 && HIWORD(lParam) == 34;
        }
        if (message == WM_LBUTTONUP) ++gReleases;
        if (message == WM_LBUTTONDBLCLK) ++gDoubles;
        if (message == WM_DESTROY) PostQuitMessage(0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int Fail(const char* what) {
    std::fprintf(stderr, "sdl smoke: %s\n", what);
    return 1;
}

// Takes messages for about ms milliseconds; true once the quit message came.
bool Pump(DWORD ms) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(5);
            continue;
        }
        if (msg.message == WM_QUIT) return true;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return false;
}

}  // namespace

int main() {
    if (std::strcmp(VideoBackendName(), "sdl") != 0) return Fail("the sdl backend did not start");
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = u"SmokeWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"SmokeWindow", nullptr, WS_POPUP, 0, 0, 80, 60, nullptr, nullptr,
                                  instance, nullptr);
    if (window == nullptr) return Fail("no window");
    SetWindowLongW(window, GWL_USERDATA, 1);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    std::unique_ptr<DirectDraw> dd;
    if (DirectDrawCreate(&dd) != DD_OK) return Fail("no display object");
    dd->SetCooperativeLevel(window, DDSCL_NORMAL);
    DDSURFACEDESC desc{};
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    std::unique_ptr<DisplaySurface> primary, back;
    if (dd->CreateSurface(&desc, &primary) != DD_OK) return Fail("no primary surface");
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 80;
    desc.dwHeight = 60;
    if (dd->CreateSurface(&desc, &back) != DD_OK) return Fail("no back surface");
    DDSURFACEDESC lock{};
    back->Lock(nullptr, &lock, 0, nullptr);
    for (int y = 0; y < 60; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(lock.lpSurface) + y * lock.lPitch);
        for (int x = 0; x < 80; ++x) row[x] = static_cast<uint16_t>(x * 800 + y);
    }
    back->Unlock(nullptr);
    if (primary->Blt(nullptr, back.get(), nullptr, 0) != DD_OK) return Fail("present failed");
    if (GetPresentStats().lastPixels != 80u * 60u) return Fail("present pushed the wrong area");

    // The window system of a bare X server has no window manager: shown means in front.
    Pump(150);
    if (GetForegroundWindow() != window) return Fail("shown window is not in front");
    ShowWindow(window, SW_HIDE);
    if (GetForegroundWindow() != nullptr) return Fail("hidden window is still in front");
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    Pump(100);
    if (GetForegroundWindow() != window) return Fail("shown again, the window is not in front");

    // The script: wait, tap 12 34, dbltap, shot, quit.
    if (!Pump(5000)) return Fail("the script's quit never arrived");
    if (!gPressAtTarget) return Fail("the tap did not arrive at its position");
    if (gPresses != 2 || gDoubles != 1 || gReleases != 3) {
        std::fprintf(stderr, "sdl smoke: presses %d, double clicks %d, releases %d\n", gPresses, gDoubles,
                     gReleases);
        return 1;
    }
    return 0;
}
