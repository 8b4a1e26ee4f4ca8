/*
 * Messages of one thread pass through a ring whose slots are found by counting from head_, oldest
 * first. Post appends at the end, and Take scans from the front for a filter match. Each takes
 * mutex_, while Matches and RemoveAt rely on their caller holding it.
 */
#include "platform/window/MessageQueue.h"

namespace platform {

bool MessageQueue::Post(const MSG& message, size_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ >= limit) return false;
    if (count_ == slots_.size()) {
        // Copying through At unrolls the ring, so the oldest message lands in slot 0 and head_
        // restarts there.
        std::vector<MSG> grown(slots_.empty() ? 64 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) grown[i] = At(i);
        slots_.swap(grown);
        head_ = 0;
    }
    slots_[(head_ + count_) % slots_.size()] = message;
    ++count_;
    return true;
}

bool MessageQueue::Matches(const MSG& message, HWND filter, UINT minMessage, UINT maxMessage) const {
    if (filter != nullptr && message.hwnd != filter) return false;
    if (minMessage == 0 && maxMessage == 0) return true;
    return message.message >= minMessage && message.message <= maxMessage;
}

void MessageQueue::RemoveAt(size_t index) {
    // Shifts the older messages up one slot and advances the head, keeping the order: removing
    // index 2 from A B C D leaves A B D.
    for (size_t i = index; i > 0; --i) At(i) = At(i - 1);
    head_ = (head_ + 1) % slots_.size();
    --count_;
}

bool MessageQueue::Take(MSG* message, HWND filter, UINT minMessage, UINT maxMessage, bool remove) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < count_; ++i) {
        if (!Matches(At(i), filter, minMessage, maxMessage)) continue;
        *message = At(i);
        if (remove) RemoveAt(i);
        return true;
    }
    // The quit message comes once everything posted before it has been taken.
    if (quitPending_ && Matches(MSG{nullptr, WM_QUIT, 0, 0, 0, {}}, nullptr, minMessage, maxMessage)) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, 0, {}};
        if (remove) quitPending_ = false;
        return true;
    }
    return false;
}

void MessageQueue::PostQuit(int exitCode) {
    std::lock_guard<std::mutex> lock(mutex_);
    quitPending_ = true;
    quitCode_ = exitCode;
}

}  // namespace platform
