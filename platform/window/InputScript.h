// The input script of CADENZA2_SCRIPT: pointer input, screenshots and quit, on the
// user-interface thread's time line. Internal to the platform library.
//
//   wait MS        the next line runs MS milliseconds after this one ran
//   down X Y       left button press at window pixel (X, Y)
//   move X Y       move with the button held
//   up X Y         release
//   tap X Y        press and release
//   dbltap X Y     press, release, press, release (the second press is a double click
//                  for a window class that asks for them)
//   key NAME       a key press: space, left, right, up, down, s, playpause, play, pause,
//                  stop, next, prev, volumeup, volumedown
//   shot FILE      the screen as presented, to a PNG file
//   quit           as if the window were closed
//   # ...          comment (also after a line's fields)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Window.h"

namespace platform {

class InputScript {
public:
    class Actions {
    public:
        virtual void Pointer(UINT message, int x, int y) = 0;
        virtual void Key(WPARAM key) = 0;
        virtual void Shot(const std::string& file) = 0;
        virtual void Quit() = 0;

    protected:
        ~Actions() = default;
    };

    // Reads the script; every line that cannot be read is reported on stderr and left
    // out. Null when the file cannot be opened (reported too).
    static std::unique_ptr<InputScript> Load(const std::string& path);
    static std::unique_ptr<InputScript> Parse(const std::string& text, const std::string& name);

    // The VK_ code of a key name of the "key" line; 0 for none.
    static WPARAM KeyOfName(const std::string& name);

    // Runs, in order, every line due at nowMs (milliseconds since the time line began).
    void RunDue(uint64_t nowMs, Actions& actions);
    bool Finished() const { return next_ >= steps_.size(); }

private:
    enum class Kind { Wait, Down, Move, Up, Tap, DoubleTap, Key, Shot, Quit };
    struct Step {
        Kind kind = Kind::Quit;
        int x = 0;
        int y = 0;
        uint64_t ms = 0;
        WPARAM key = 0;
        std::string file;
    };

    std::vector<Step> steps_;
    size_t next_ = 0;
    uint64_t dueMs_ = 0;
};

}  // namespace platform
