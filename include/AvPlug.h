// The spectrum service of the avplug library: a 128-point forward complex FFT turned into
// per-band display levels. The player links these at load time.
#pragma once

#include <cstdint>

#define AVPLUG_EXPORT extern "C" __attribute__((visibility("default")))

constexpr int kFFTPoints = 128;

// Opaque; made by InitFFT, released by FreeFFT. One thread at a time.
struct FFTContext;

// A context for 128-point transforms; null when the transform cannot be set up.
AVPLUG_EXPORT FFTContext* InitFFT();
// Levels of the lowest count bins (bin 0 = the constant part) of in[0..127] into
// out[0..count-1]: (20 log10(|z| / 64) - 30) * 1.7, truncated toward zero; a bin of zero
// magnitude gives a level of 0 or below. count above 128 fills 128. in is not changed.
// Returns the number of levels written.
AVPLUG_EXPORT int32_t CalcFFT(FFTContext* fft, int32_t count, const int32_t* in, int32_t* out);
// Releases the context; null does nothing.
AVPLUG_EXPORT void FreeFFT(FFTContext* fft);
