// One thread's queue of posted messages: a ring that grows as needed and then stays,
// so posting and taking allocate nothing once warm. Internal to the platform library.
#pragma once

#include <mutex>
#include <vector>

#include "platform/window/Window.h"

namespace platform {

class MessageQueue {
public:
    // FALSE when limit messages are already waiting.
    bool Post(const MSG& message, size_t limit);
    // The oldest message matching the filter; removed when remove is set.
    bool Take(MSG* message, HWND filter, UINT minMessage, UINT maxMessage, bool remove);
    void PostQuit(int exitCode);

private:
    bool Matches(const MSG& message, HWND filter, UINT minMessage, UINT maxMessage) const;
    MSG& At(size_t index) { return slots_[(head_ + index) % slots_.size()]; }
    void RemoveAt(size_t index);

    std::mutex mutex_;
    std::vector<MSG> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
    bool quitPending_ = false;
    int quitCode_ = 0;
};

}  // namespace platform
