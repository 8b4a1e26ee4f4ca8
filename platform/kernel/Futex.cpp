/*
 * Thin wrappers over the Linux futex system call, private to the process, whose result is ignored,
 * so a caller learns what happened only by reading the word again.
 */
#include "platform/kernel/Futex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace futex {

namespace {

// FUTEX_WAIT_BITSET takes an absolute time on CLOCK_MONOTONIC, the clock steady_clock reads.
timespec ToTimespec(std::chrono::steady_clock::time_point when) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    timespec t;
    // 2,500,000,000 ns becomes 2 s and 500,000,000 ns.
    t.tv_sec = static_cast<time_t>(ns / 1000000000);
    t.tv_nsec = static_cast<long>(ns % 1000000000);
    return t;
}

}  // namespace

void WaitUntil(std::atomic<uint32_t>* word, uint32_t value,
               const std::chrono::steady_clock::time_point* deadline) {
    timespec until;
    if (deadline) until = ToTimespec(*deadline);
    // The kernel compares the word with value before sleeping, so a change made just before the
    // call makes it return at once instead of losing the wake-up.
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, value,
            deadline ? &until : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void Wake(std::atomic<uint32_t>* word, int count) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, count, nullptr,
            nullptr, 0);
}

}  // namespace futex
