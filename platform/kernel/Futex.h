// The futex sleep and wake-up that the kernel objects' waits and the wave output's
// completion thread are built on (inside the platform layer only).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace futex {

// Sleeps while *word holds value, until a Wake, the steady-clock deadline or a spurious
// wake-up; callers check their condition again. A null deadline waits without limit.
void WaitUntil(std::atomic<uint32_t>* word, uint32_t value,
               const std::chrono::steady_clock::time_point* deadline);
// Wakes at most count threads sleeping on word.
void Wake(std::atomic<uint32_t>* word, int count);

}  // namespace futex
