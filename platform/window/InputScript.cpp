/*
 * Turns a text script of pointer, key, shot and quit steps into calls on an Actions object. Parse
 * reads the text line by line into steps_, leaving out lines it cannot read, and RunDue, called
 * again and again with the current time, plays the steps in order until a wait puts the next one
 * in the future. next_ and dueMs_ carry the place in the script from one call to the next, so a
 * step is not run twice.
 */
#include "platform/window/InputScript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Takes decimal digits only, with no sign. The limit is tested after every digit, so v cannot
// overflow however long the word is: with max 65535, 65536 fails on its last digit. On failure
// *value is left alone.
bool ReadNumber(std::istringstream& in, long long max, long long* value) {
    std::string word;
    if (!(in >> word)) return false;
    long long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > max) return false;
    }
    *value = v;
    return true;
}

// Blanks and a carriage return count as nothing, so Windows line ends are accepted.
bool NothingLeft(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

struct KeyName {
    const char* name;
    WPARAM key;
};
constexpr KeyName kKeyNames[] = {
    {"space", VK_SPACE},
    {"left", VK_LEFT},
    {"right", VK_RIGHT},
    {"up", VK_UP},
    {"down", VK_DOWN},
    {"s", VK_S},
    {"playpause", VK_MEDIA_PLAY_PAUSE},
    {"play", VK_PLAY},
    {"pause", VK_PAUSE},
    {"stop", VK_MEDIA_STOP},
    {"next", VK_MEDIA_NEXT_TRACK},
    {"prev", VK_MEDIA_PREV_TRACK},
    {"volumeup", VK_VOLUME_UP},
    {"volumedown", VK_VOLUME_DOWN},
};

}  // namespace

// Exact, case-sensitive match; 0 means unknown, which Parse takes as a bad line.
WPARAM InputScript::KeyOfName(const std::string& name) {
    for (const KeyName& k : kKeyNames) {
        if (name == k.name) return k.key;
    }
    return 0;
}

std::unique_ptr<InputScript> InputScript::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "input script %s cannot be opened; check CADENZA2_SCRIPT\n", path.c_str());
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

// Does not return null: bad lines cost a warning each, and a text without usable lines gives a
// script with no steps.
std::unique_ptr<InputScript> InputScript::Parse(const std::string& text, const std::string& name) {
    auto script = std::make_unique<InputScript>();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A # starts a comment anywhere in the line, so a shot file name cannot contain one.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) continue;
        Step step;
        bool ok = true;
        long long a = 0, b = 0;
        if (word == "wait") {
            step.kind = Kind::Wait;
            ok = ReadNumber(in, 24LL * 3600 * 1000, &a) && NothingLeft(in);
            step.ms = static_cast<uint64_t>(a);
        } else if (word == "down" || word == "move" || word == "up" || word == "tap" || word == "dbltap") {
            step.kind = word == "down"   ? Kind::Down
                        : word == "move" ? Kind::Move
                        : word == "up"   ? Kind::Up
                        : word == "tap"  ? Kind::Tap
                                         : Kind::DoubleTap;
            // Coordinates travel as 16-bit halves of lParam.
            ok = ReadNumber(in, 0xFFFF, &a) && ReadNumber(in, 0xFFFF, &b) && NothingLeft(in);
            step.x = static_cast<int>(a);
            step.y = static_cast<int>(b);
        } else if (word == "key") {
            step.kind = Kind::Key;
            std::string name;
            ok = static_cast<bool>(in >> name) && NothingLeft(in);
            step.key = ok ? KeyOfName(name) : 0;
            ok = step.key != 0;
        } else if (word == "shot") {
            step.kind = Kind::Shot;
            // The rest of the line is the name, so it may contain spaces; only blanks at the ends
            // are removed.
            std::getline(in >> std::ws, step.file);
            while (!step.file.empty() &&
                   (step.file.back() == ' ' || step.file.back() == '\t' || step.file.back() == '\r')) {
                step.file.pop_back();
            }
            ok = !step.file.empty();
        } else if (word == "quit") {
            step.kind = Kind::Quit;
            ok = NothingLeft(in);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "input script %s line %d is not understood and is skipped\n", name.c_str(),
                         number);
            continue;
        }
        script->steps_.push_back(std::move(step));
    }
    return script;
}

void InputScript::RunDue(uint64_t nowMs, Actions& actions) {
    // Steps with no wait between them all run in one call. A wait of 500 run at 1000 sets dueMs_
    // to 1500; if the next call comes at 1720, the following steps run then, and the next wait
    // counts from 1720.
    while (next_ < steps_.size() && dueMs_ <= nowMs) {
        const Step& step = steps_[next_++];
        switch (step.kind) {
            case Kind::Wait:
                // Counted from when the line runs, so a busy moment never squeezes two taps
                // into a double click.
                dueMs_ = nowMs + step.ms;
                break;
            case Kind::Down:
                actions.Pointer(WM_LBUTTONDOWN, step.x, step.y);
                break;
            case Kind::Move:
                actions.Pointer(WM_MOUSEMOVE, step.x, step.y);
                break;
            case Kind::Up:
                actions.Pointer(WM_LBUTTONUP, step.x, step.y);
                break;
            case Kind::Tap:
                actions.Pointer(WM_LBUTTONDOWN, step.x, step.y);
                actions.Pointer(WM_LBUTTONUP, step.x, step.y);
                break;
            case Kind::DoubleTap:
                // Both pairs go out in the same call, so no other step comes between them.
                for (int i = 0; i < 2; ++i) {
                    actions.Pointer(WM_LBUTTONDOWN, step.x, step.y);
                    actions.Pointer(WM_LBUTTONUP, step.x, step.y);
                }
                break;
            case Kind::Key:
                actions.Key(step.key);
                break;
            case Kind::Shot:
                actions.Shot(step.file);
                break;
            case Kind::Quit:
                // The loop goes on, so steps after quit that are already due still run in this
                // call.
                actions.Quit();
                break;
        }
    }
}

}  // namespace platform
