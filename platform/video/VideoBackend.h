// The host side of the window system: a real window through SDL2, or none at all.
// Internal to the platform library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/Window.h"

namespace platform {

// What a backend reports from the host; called on the user-interface thread from
// PumpEvents. Pointer coordinates are window pixels.
class VideoEvents {
public:
    virtual void OnPointer(UINT message, int x, int y, bool buttonHeld) = 0;
    virtual void OnFocus(bool gained) = 0;
    // The desktop minimised the window, or brought it back.
    virtual void OnMinimized(bool minimized) = 0;
    virtual void OnCloseRequest() = 0;
    // A key of the application's (a VK_ code of platform/window/Window.h).
    virtual void OnKey(WPARAM key) = 0;

protected:
    ~VideoEvents() = default;
};

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    virtual const char* Name() const = 0;
    // The host window that shows the screen: width x height window pixels, hidden.
    virtual bool OpenWindow(int width, int height, const std::string& title) = 0;
    virtual void CloseWindow() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Raise() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Gathers the host's pending input without waiting.
    virtual void PumpEvents(VideoEvents& events) = 0;
    // Pushes rectangles (already inside the screen) of the RGB565 screen to the window.
    virtual void Present(const uint16_t* pixels, int width, int height, const RECT* rects, size_t count) = 0;
};

std::unique_ptr<VideoBackend> CreateHeadlessBackend();
// Null, with the reason, when SDL's video cannot start. requested: CADENZA2_VIDEO=sdl was
// set; then a driver that shows nothing (offscreen, dummy) ends the program with exit 1.
std::unique_ptr<VideoBackend> CreateSdlBackend(bool requested, std::string* reason);

// The backend in use, chosen on first call from CADENZA2_VIDEO.
VideoBackend& Video();

}  // namespace platform
