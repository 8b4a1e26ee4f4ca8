// A real window through SDL2. On a desktop the window shows the screen zoomed by
// CADENZA2_SCALE (a whole factor, or "auto"); with CADENZA2_FULLSCREEN (and by default
// under kmsdrm) it covers the display, the picture zoomed and centred on black. Mouse
// input (SDL turns touch into mouse events too) comes back in screen pixels.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/video/Screen.h"
#include "platform/video/VideoBackend.h"
#include "platform/video/WindowIcon.h"
#include "platform/video/Zoom.h"

namespace platform {

namespace {

// How the picture fills the display: Whole keeps to whole zoom factors and may leave a wide
// border, Fill takes the largest factor of any size. Off means an ordinary window, whose picture
// also keeps to whole factors unless the window is smaller than the picture.
enum class FullScreen { Off, Whole, Fill };

// 0 for "auto" (or nothing set); a fixed zoom otherwise.
int ScaleFromEnvironment() {
    const char* value = std::getenv("CADENZA2_SCALE");
    if (value == nullptr || value[0] == 0 || std::strcmp(value, "auto") == 0) return 0;
    char* end = nullptr;
    const long scale = std::strtol(value, &end, 10);
    // *end == 0 demands that the whole text was a number, so "4" gives 4, while "4x", "0" and "17"
    // all reach the warning and fall back to auto.
    if (*end == 0 && scale >= 1 && scale <= 16) return static_cast<int>(scale);
    std::fprintf(stderr, "video: CADENZA2_SCALE=%s is not a zoom; set 1 to 16 or auto\n", value);
    return 0;
}

// The driver's name matters only when the variable is unset or empty. An explicit 0 gives Off even
// under kmsdrm, and so does a value that is not understood.
FullScreen FullScreenFromEnvironment(const char* driver) {
    const char* value = std::getenv("CADENZA2_FULLSCREEN");
    if (value == nullptr || value[0] == 0) {
        // Without a window system there is nothing to sit in but the whole display.
        return std::strcmp(driver, "kmsdrm") == 0 ? FullScreen::Whole : FullScreen::Off;
    }
    if (std::strcmp(value, "1") == 0) return FullScreen::Whole;
    if (std::strcmp(value, "fill") == 0) return FullScreen::Fill;
    if (std::strcmp(value, "0") != 0) {
        std::fprintf(stderr, "video: CADENZA2_FULLSCREEN=%s is not understood; set 1, fill or 0\n", value);
    }
    return FullScreen::Off;
}

// Translates by keycode, which follows the user's keyboard layout, not by the key's position. 0
// means the application has no use for the key, and PumpEvents drops it.
WPARAM KeyCodeOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_s:
            return VK_S;
        case SDLK_AUDIOPLAY:  // the play/pause key of keyboards and headsets
            return VK_MEDIA_PLAY_PAUSE;
        case SDLK_PAUSE:
            return VK_PAUSE;
        case SDLK_AUDIOSTOP:
            return VK_MEDIA_STOP;
        case SDLK_AUDIONEXT:
            return VK_MEDIA_NEXT_TRACK;
        case SDLK_AUDIOPREV:
            return VK_MEDIA_PREV_TRACK;
        case SDLK_VOLUMEUP:
            return VK_VOLUME_UP;
        case SDLK_VOLUMEDOWN:
            return VK_VOLUME_DOWN;
        default:
            return 0;
    }
}

// Holding a volume key steps on; held transport keys act once.
bool Repeats(WPARAM key) {
    return key == VK_UP || key == VK_DOWN || key == VK_VOLUME_UP || key == VK_VOLUME_DOWN;
}

// One host window and the surfaces behind it. Start must succeed before OpenWindow, as it brings
// up SDL's video and settles driver_ and fullScreen_. From then on UpdateLayout decides where the
// picture lies, Present copies pixels there, and the pointer handlers map back through the same
// layout_, so what is drawn and what is clicked agree.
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
        // The hints are set before SDL_InitSubSystem, since SDL reads some of them while starting.
        // Clickthrough lets the click that focuses the window also reach the application; no touch
        // events are made from the mouse; and the host's screen saver, which SDL's video would
        // otherwise hold off, stays allowed.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // A display that changes mode or loses focus must not hide the player.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *reason = SDL_GetError();
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        driver_ = driver ? driver : "";
        fullScreen_ = FullScreenFromEnvironment(driver_.c_str());
        return true;
    }

    const char* Name() const override { return "sdl"; }
    const std::string& Driver() const { return driver_; }

    bool OpenWindow(int width, int height, const std::string& title) override {
        CloseWindow();
        width_ = width;
        height_ = height;
        SDL_Rect display{0, 0, width, height};
        SDL_GetDisplayBounds(0, &display);
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (fullScreen_ != FullScreen::Off) {
            // Placed and sized to the display by itself as well, for an X server with no
            // window manager to honour the full-screen request.
            x = display.x;
            y = display.y;
            w = display.w;
            h = display.h;
            flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
        } else {
            SDL_Rect usable = display;
            SDL_GetDisplayUsableBounds(0, &usable);
            const int zoom = scale_ > 0 ? scale_ : AutoZoom(width, height, usable.w, usable.h);
            w = width * zoom;
            h = height * zoom;
            flags |= SDL_WINDOW_RESIZABLE;
        }
        window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
        if (window_ == nullptr) return false;
        if (fullScreen_ == FullScreen::Off) SDL_SetWindowMinimumSize(window_, width, height);
        // The icon is optional: without one the window still opens. SDL makes its own copy, so
        // ours is freed at once.
        if (SDL_Surface* icon = CreateWindowIcon()) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
        UpdateLayout();
        return true;
    }

    // Can be called with nothing open, and repeatedly, because each pointer is cleared after its
    // release. Freeing stage_ also makes the next zoomed Present set zoom_ up again for the new
    // sizes. The window's own surface belongs to SDL and goes with the window.
    void CloseWindow() override {
        if (screenView_) SDL_FreeSurface(screenView_);
        screenView_ = nullptr;
        if (stage_) SDL_FreeSurface(stage_);
        stage_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        buttonHeld_ = false;
        pressInside_ = false;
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

    void SetTitle(const std::string& title) override {
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }

    void PumpEvents(VideoEvents& events) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Tested for each event, so the queue is still emptied when there is no window, or
            // should a handler close it halfway through.
            if (!window_) continue;
            switch (event.type) {
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Events that name another window, such as one closed earlier, are passed
                    // over, here and in the cases below.
                    if (event.button.windowID != SDL_GetWindowID(window_) ||
                        event.button.button != SDL_BUTTON_LEFT) {
                        break;
                    }
                    OnButton(event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y, events);
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.windowID != SDL_GetWindowID(window_)) break;
                    OnMotion(event.motion.x, event.motion.y, (event.motion.state & SDL_BUTTON_LMASK) != 0,
                             events);
                    break;
                case SDL_KEYDOWN:
                    if (event.key.windowID != SDL_GetWindowID(window_)) break;
                    // A held Right arrives with repeat nonzero and is dropped after its first
                    // event; a held Up passes every time.
                    if (const WPARAM key = KeyCodeOf(event.key.keysym.sym);
                        key != 0 && (event.key.repeat == 0 || Repeats(key))) {
                        events.OnKey(key);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.windowID != SDL_GetWindowID(window_)) break;
                    HandleWindowEvent(event.window.event, events);
                    break;
                // SDL_QUIT, which SDL adds when its last window is asked to close, ends up here:
                // closing is reported through SDL_WINDOWEVENT_CLOSE alone.
                default:
                    break;
            }
        }
    }

    void Present(const uint16_t* pixels, int width, int height, const RECT* rects, size_t count) override {
        if (!window_) return;
        // Fetched anew each time, because SDL replaces the window surface when the window changes
        // size. It belongs to SDL and must not be freed here.
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target == nullptr) return;
        if (target->w != areaWidth_ || target->h != areaHeight_) UpdateLayout();
        // screenView_ wraps the caller's pixels without copying them, so that memory must outlive
        // its use here. The view is rebuilt only when the address or size changes; new contents at
        // the same address are seen without further work.
        if (screenView_ == nullptr || screenView_->pixels != pixels || screenView_->w != width ||
            screenView_->h != height) {
            if (screenView_) SDL_FreeSurface(screenView_);
            screenView_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(pixels), width, height, 16,
                                                             width * 2, SDL_PIXELFORMAT_RGB565);
            if (screenView_ == nullptr) return;
        }
        const bool identity =
            layout_.width == width && layout_.height == height && width == width_ && height == height_;
        // zoom_ is set up together with stage_, so its tables match the stage's size. A layout
        // that only moves keeps both, since the position is added in PushRect.
        if (!identity && (stage_ == nullptr || stage_->w != layout_.width || stage_->h != layout_.height)) {
            if (stage_) SDL_FreeSurface(stage_);
            stage_ =
                SDL_CreateRGBSurfaceWithFormat(0, layout_.width, layout_.height, 16, SDL_PIXELFORMAT_RGB565);
            if (stage_ == nullptr) return;
            zoom_.SetUp(width_, height_, layout_);
        }
        pushed_.clear();
        if (borderDirty_) {
            // The black border around the picture, once per layout.
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
            pushed_.push_back(SDL_Rect{0, 0, target->w, target->h});
            borderDirty_ = false;
            // The fill has just wiped the picture as well, so all of it is copied again, whatever
            // rectangles the caller named.
            RECT all{0, 0, width, height};
            PushRect(all, target, identity);
        }
        for (size_t i = 0; i < count; ++i) {
            const SDL_Rect pushed = PushRect(rects[i], target, identity);
            // Once the first entry covers the whole window, further ones add nothing and are left
            // out, though their pixels are still copied to the surface.
            if (pushed_.empty() || pushed_.front().w != target->w || pushed_.front().h != target->h) {
                pushed_.push_back(pushed);
            }
        }
        SDL_UpdateWindowSurfaceRects(window_, pushed_.data(), static_cast<int>(pushed_.size()));
    }

private:
    // Copies one screen rectangle to its place in the window; returns that place.
    SDL_Rect PushRect(const RECT& rect, SDL_Surface* target, bool identity) {
        if (identity) {
            SDL_Rect source{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
            SDL_Rect dest{source.x + layout_.x, source.y + layout_.y, source.w, source.h};
            SDL_BlitSurface(screenView_, &source, target, &dest);
            return dest;
        }
        // If the stage cannot be locked these stay 0, and an empty rectangle is copied and
        // returned.
        int l = 0, t = 0, r = 0, b = 0;
        if (SDL_LockSurface(stage_) == 0) {
            zoom_.Copy(static_cast<const unsigned short*>(screenView_->pixels), rect.left, rect.top,
                       rect.right, rect.bottom, static_cast<unsigned short*>(stage_->pixels),
                       stage_->pitch / 2, &l, &t, &r, &b);
            SDL_UnlockSurface(stage_);
        }
        // With a 320 x 240 picture at zoom 2 in a 1000 x 700 window, layout_ lies at (180, 110).
        // The rectangle from (10, 20) to (30, 40) becomes (20, 40) to (60, 80) on the stage and a
        // 40 x 40 square at (200, 150) in the window.
        SDL_Rect source{l, t, r - l, b - t};
        SDL_Rect dest{l + layout_.x, t + layout_.y, r - l, b - t};
        SDL_BlitSurface(stage_, &source, target, &dest);
        return dest;
    }

    // Where the picture lies in the window as it is now.
    void UpdateLayout() {
        SDL_Surface* target = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        areaWidth_ = target ? target->w : width_;
        areaHeight_ = target ? target->h : height_;
        layout_ = FitInArea(width_, height_, areaWidth_, areaHeight_, fullScreen_ == FullScreen::Fill);
        borderDirty_ = true;
    }

    // A press inside the picture is followed by its release even when that falls on the border, so
    // the application is not left with a button held down.
    void OnButton(bool down, int hx, int hy, VideoEvents& events) {
        int x = 0, y = 0;
        const bool inside = HostToScreen(layout_, width_, height_, hx, hy, &x, &y);
        if (down) {
            // A press on the border goes nowhere, and neither does its release.
            pressInside_ = inside;
            if (!inside) return;
            buttonHeld_ = true;
        } else {
            if (!pressInside_ && !inside) return;
            pressInside_ = false;
            buttonHeld_ = false;
            if (!inside) Clamped(hx, hy, &x, &y);
        }
        events.OnPointer(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, x, y, buttonHeld_);
    }

    void OnMotion(int hx, int hy, bool held, VideoEvents& events) {
        int x = 0, y = 0;
        if (!HostToScreen(layout_, width_, height_, hx, hy, &x, &y)) {
            // A drag that left the picture is held at its edge, as a touch screen's would be.
            if (!(held && pressInside_)) return;
            Clamped(hx, hy, &x, &y);
        }
        events.OnPointer(WM_MOUSEMOVE, x, y, held);
    }

    // Moves the point to the nearest picture pixel. The right and bottom edges are exclusive,
    // hence the - 1: with the picture at x 320, 1280 wide and showing 320 columns, hx 1700 becomes
    // 1599 and gives column 319. The fallback to 0 is reached only with an empty layout.
    void Clamped(int hx, int hy, int* x, int* y) const {
        const int cx = hx < layout_.x                    ? layout_.x
                       : hx >= layout_.x + layout_.width ? layout_.x + layout_.width - 1
                                                         : hx;
        const int cy = hy < layout_.y                     ? layout_.y
                       : hy >= layout_.y + layout_.height ? layout_.y + layout_.height - 1
                                                          : hy;
        if (!HostToScreen(layout_, width_, height_, cx, cy, x, y)) *x = *y = 0;
    }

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
                // SDL also sends this when a maximised window returns to its normal size, so it
                // can come with no minimising before it.
                events.OnMinimized(false);
                Screen::Instance().Repaint();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The layout comes first, so that pointer positions and the repaint use the new
                // size. SIZE_CHANGED covers changes by the user and by the program alike.
                UpdateLayout();
                Screen::Instance().Repaint();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                // The host may have dropped the window's contents; only dirty rectangles
                // would come otherwise.
                borderDirty_ = true;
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
    FullScreen fullScreen_ = FullScreen::Off;
    std::string driver_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* screenView_ = nullptr;
    SDL_Surface* stage_ = nullptr;  // the zoomed picture
    NearestZoom zoom_;
    ZoomLayout layout_;
    // Size of the window surface that layout_ was worked out for; Present compares it to notice a
    // resize.
    int areaWidth_ = 0;
    int areaHeight_ = 0;
    bool borderDirty_ = true;
    std::vector<SDL_Rect> pushed_;
    int width_ = 0;
    int height_ = 0;
    bool buttonHeld_ = false;
    // Set by a press in the picture until its release; lets a drag go on past the edge.
    bool pressInside_ = false;
};

}  // namespace

std::unique_ptr<VideoBackend> CreateSdlBackend(bool requested, std::string* reason) {
    auto video = std::make_unique<SdlVideo>();
    if (!video->Start(reason)) return nullptr;
    const std::string& driver = video->Driver();
    if (driver == "offscreen" || driver == "dummy") {
        if (requested) {
            // Asked for a window and given one nobody can see: say so rather than run blind.
            std::fprintf(stderr,
                         "video: CADENZA2_VIDEO=sdl, but SDL has only its %s video driver here, which shows "
                         "nothing; set DISPLAY or WAYLAND_DISPLAY, run on a kmsdrm console, or set "
                         "CADENZA2_VIDEO=headless\n",
                         driver.c_str());
            std::exit(1);
        }
        *reason = "SDL has only its " + driver + " video driver";
        // Not requested, so this is no error: ChooseBackend prints the reason and goes on
        // headless.
        return nullptr;
    }
    return video;
}

}  // namespace platform
