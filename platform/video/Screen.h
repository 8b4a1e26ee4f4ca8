// The screen: one RGB565 picture the size of the application's window, which the
// primary surface addresses and the video backend shows. Internal to the platform.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/gdi/Display.h"

namespace platform {

class Screen {
public:
    // The one screen; it exists from the first window on.
    static Screen& Instance();

    // Sizes the screen for a new application window; kept while a primary surface uses it.
    void Adopt(int width, int height);
    bool Exists() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint16_t* Pixels() { return pixels_.data(); }

    // Primary surfaces count themselves in and out, so the picture stays put under them.
    void AddUser() { ++users_; }
    void RemoveUser() { --users_; }

    // Pushes the rectangles to the window and records what was pushed (count may be 0).
    void Present(const RECT* rects, size_t count);
    // Pushes the whole picture again (the host lost the window's contents); not counted.
    void Repaint();
    PresentStats Stats();
    bool WritePng(const char* hostPath);

private:
    int width_ = 0;
    int height_ = 0;
    int users_ = 0;
    std::vector<uint16_t> pixels_;
    std::mutex statsMutex_;
    PresentStats stats_{};
};

}  // namespace platform
