// The PCM wave format record: exactly 18 bytes, little-endian, packed. It is part of the
// decoder plug-in contract and of the wave output, so both include it from here. Readers
// take it byte-wise and do not assume alignment.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct WAVEFORMATEX {
    uint16_t wFormatTag;  // 1: PCM
    uint16_t nChannels;
    uint32_t nSamplesPerSec;   // Hz
    uint32_t nAvgBytesPerSec;  // nSamplesPerSec * nBlockAlign
    uint16_t nBlockAlign;      // nChannels * 2
    uint16_t wBitsPerSample;   // 16
    uint16_t cbSize;           // 0
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 packed bytes");

constexpr uint16_t WAVE_FORMAT_PCM = 1;
