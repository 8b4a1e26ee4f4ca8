// Integer helpers for control geometry computed from skin values and host input, which
// may be absurd: nothing here overflows or has undefined behaviour.
#pragma once

#include <cstdint>
#include <limits>

// value limited to the 32-bit range.
constexpr int32_t SaturateToInt(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// value limited to [low, high] (high tested first); a range the host set the wrong way
// round still gives one defined answer.
constexpr int64_t ClampToRange(int64_t value, int64_t low, int64_t high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}
