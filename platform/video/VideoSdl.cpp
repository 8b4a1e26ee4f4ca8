// A real window through SDL2. The window shows the screen, zoomed by CADENZA2_SCALE;
// mouse input (SDL turns touch into mouse events too) comes back in window pixels.
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/video/Screen.h"
#include "platform/video/VideoBackend.h"

namespace platform {

namespace {

int ScaleFromEnvironment() {
    const char* value = std::getenv("CADENZA2_SCALE");
    if (value == nullptr || value[0] == 0) return 1;
    char* end = nullptr;
    const long scale = std::strtol(value, &end, 10);
    return (*end == 0 && scale >= 1 && scale <= 16) ? static_cast<int>(scale) : 1;
}

class SdlVideo final : public VideoBackend {
public:
    SdlVideo() : scale_(ScaleFromEnvironment()) {}
    // Runs at process exit. SDL's video is left initialised: the process is ending, and
    // quitting would unload the windowing libraries, whose own left-overs leak checkers
    // could then no longer tell apart from ours.
    ~SdlVideo() override { CloseWindow(); }

    bool Start(std::string* reason) {
        // Termination signals are the window system's business, not SDL's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *reason = SDL_GetError();
            return false;
        }
        return true;
    }

    const char* Name() const override { return "sdl"; }

    bool OpenWindow(int width, int height, const std::string& title) override {
        CloseWindow();
        width_ = width;
        height_ = height;
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width * scale_, height * scale_, SDL_WINDOW_HIDDEN);
        return window_ != nullptr;
    }

    void CloseWindow() override {
        if (screenView_) SDL_FreeSurface(screenView_);
        screenView_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        buttonHeld_ = false;
    }

    void SetVisible(bool visible) override {
        if (!window_) return;
        if (visible) {
            SDL_ShowWindow(window_);
            Screen::Instance().Repaint();
        } else {
            SDL_HideWindow(window_);
        }
    }

    void Raise() override {
        if (window_) SDL_RaiseWindow(window_);
    }

    void PumpEvents(VideoEvents& events) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (!window_) continue;
            switch (event.type) {
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (event.button.windowID != SDL_GetWindowID(window_) ||
                        event.button.button != SDL_BUTTON_LEFT) {
                        break;
                    }
                    buttonHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
                    events.OnPointer(buttonHeld_ ? WM_LBUTTONDOWN : WM_LBUTTONUP, WindowX(event.button.x),
                                     WindowY(event.button.y), buttonHeld_);
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.windowID != SDL_GetWindowID(window_)) break;
                    events.OnPointer(WM_MOUSEMOVE, WindowX(event.motion.x), WindowY(event.motion.y),
                                     (event.motion.state & SDL_BUTTON_LMASK) != 0);
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.windowID != SDL_GetWindowID(window_)) break;
                    HandleWindowEvent(event.window.event, events);
                    break;
                default:
                    break;
            }
        }
    }

    void Present(const uint16_t* pixels, int width, int height, const RECT* rects, size_t count) override {
        if (!window_) return;
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target == nullptr) return;
        if (screenView_ == nullptr || screenView_->pixels != pixels || screenView_->w != width ||
            screenView_->h != height) {
            if (screenView_) SDL_FreeSurface(screenView_);
            screenView_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(pixels), width, height, 16,
                                                             width * 2, SDL_PIXELFORMAT_RGB565);
            if (screenView_ == nullptr) return;
        }
        pushed_.clear();
        for (size_t i = 0; i < count; ++i) {
            SDL_Rect source{rects[i].left, rects[i].top, rects[i].right - rects[i].left,
                            rects[i].bottom - rects[i].top};
            SDL_Rect dest{source.x * scale_, source.y * scale_, source.w * scale_, source.h * scale_};
            if (scale_ == 1) {
                SDL_BlitSurface(screenView_, &source, target, &dest);
            } else {
                SDL_BlitScaled(screenView_, &source, target, &dest);
            }
            pushed_.push_back(dest);
        }
        SDL_UpdateWindowSurfaceRects(window_, pushed_.data(), static_cast<int>(pushed_.size()));
    }

private:
    // Positions outside the window (a drag that left it) are held at its edge, as a touch
    // screen's would be.
    int WindowX(int x) const { return Clamp(x / scale_, width_); }
    int WindowY(int y) const { return Clamp(y / scale_, height_); }
    static int Clamp(int v, int size) { return v < 0 ? 0 : v >= size ? (size > 0 ? size - 1 : 0) : v; }

    void HandleWindowEvent(Uint8 kind, VideoEvents& events) {
        switch (kind) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                events.OnFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                events.OnFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                events.OnMinimized(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                events.OnMinimized(false);
                Screen::Instance().Repaint();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_SHOWN:
                // The host may have dropped the window's contents; only dirty rectangles
                // would come otherwise.
                Screen::Instance().Repaint();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                events.OnCloseRequest();
                break;
            default:
                break;
        }
    }

    const int scale_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* screenView_ = nullptr;
    std::vector<SDL_Rect> pushed_;
    int width_ = 0;
    int height_ = 0;
    bool buttonHeld_ = false;
};

}  // namespace

std::unique_ptr<VideoBackend> CreateSdlBackend(std::string* reason) {
    auto video = std::make_unique<SdlVideo>();
    if (!video->Start(reason)) return nullptr;
    return video;
}

}  // namespace platform
