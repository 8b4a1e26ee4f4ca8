#include "player/SpectrumWindow.h"

#include <atomic>

namespace {

// A byte of the ring, which the decode thread may be writing at the same time (it
// stores with relaxed atomic stores too): a torn window only shows later audio.
uint8_t LoadRelaxed(const uint8_t* ring, uint32_t at) {
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(ring[at])).load(std::memory_order_relaxed);
}

// The 16-bit little-endian value at byte offset `at` of the ring, wrapping at its end.
int16_t SampleAt(const uint8_t* ring, uint32_t ringLength, uint32_t at) {
    const uint8_t lo = LoadRelaxed(ring, at % ringLength);
    const uint8_t hi = LoadRelaxed(ring, (at + 1) % ringLength);
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

}  // namespace

void MixRingWindow(const uint8_t* ring, uint32_t ringLength, uint32_t frameBytes, uint32_t frames,
                   int32_t out[kSpectrumFrames]) {
    if (ring == nullptr || ringLength == 0 || frameBytes == 0) {
        for (int k = 0; k < kSpectrumFrames; ++k) out[k] = 0;
        return;
    }
    // The device position in bytes, in 32-bit arithmetic like the position itself.
    const uint32_t start = (frames * frameBytes) % ringLength;
    for (int k = 0; k < kSpectrumFrames; ++k) {
        const uint32_t at = (start + static_cast<uint32_t>(k) * frameBytes) % ringLength;
        const int32_t s0 = SampleAt(ring, ringLength, at);
        const int32_t s1 = SampleAt(ring, ringLength, at + 2);
        out[k] = (s0 + s1) / 2;  // truncates toward zero
    }
}
