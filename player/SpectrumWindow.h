// Finds the sample frames being heard inside the PCM ring and mixes them to one channel.
#pragma once

#include <cstdint>

constexpr int kSpectrumFrames = 128;

// The ring holds ringLength bytes of PCM in play order; the device has played `frames`
// sample frames of frameBytes bytes since the run began at the ring's start. Writes into
// out the mean of the first two 16-bit values of each of the 128 frames from that
// position on (left and right of a stereo frame; two consecutive samples of a mono one),
// wrapping at the end of the ring. Nothing is read outside the ring's ringLength bytes.
void MixRingWindow(const uint8_t* ring, uint32_t ringLength, uint32_t frameBytes, uint32_t frames,
                   int32_t out[kSpectrumFrames]);
