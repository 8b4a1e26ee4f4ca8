// Chooses the video backend once, from CADENZA2_VIDEO and what the host offers.
#include "platform/video/VideoBackend.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {

namespace {

// A variable that is set but empty counts as missing.
bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && x11[0]) || (wayland && wayland[0]);
}

std::unique_ptr<VideoBackend> ChooseBackend() {
    const char* value = std::getenv("CADENZA2_VIDEO");
    std::string wanted = value ? value : "";
    if (wanted == "headless") return CreateHeadlessBackend();
    if (!wanted.empty() && wanted != "sdl") {
        std::fprintf(stderr,
                     "video: CADENZA2_VIDEO=%s is not a backend; set CADENZA2_VIDEO=sdl or "
                     "CADENZA2_VIDEO=headless\n",
                     wanted.c_str());
        // An unknown name is then handled as if nothing were set: headless without a display,
        // otherwise SDL is tried with requested false.
        wanted.clear();
    }
    // Without a display SDL is tried only on an explicit sdl, so a bare console reaches kmsdrm
    // only when CADENZA2_VIDEO=sdl is set.
    if (wanted.empty() && !DisplayAvailable()) return CreateHeadlessBackend();
    std::string reason;
    if (auto sdl = CreateSdlBackend(wanted == "sdl", &reason)) return sdl;
    std::fprintf(stderr,
                 "video: the sdl backend cannot start (%s); running without a window, set "
                 "CADENZA2_VIDEO=headless to choose that, or DISPLAY/WAYLAND_DISPLAY for a window\n",
                 reason.c_str());
    return CreateHeadlessBackend();
}

}  // namespace

VideoBackend& Video() {
    // call_once makes concurrent first callers wait for one choice. Later changes to the
    // environment have no effect.
    static std::once_flag once;
    static std::unique_ptr<VideoBackend> backend;
    std::call_once(once, [] { backend = ChooseBackend(); });
    return *backend;
}

}  // namespace platform
