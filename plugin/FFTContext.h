// The state behind an FFT handle: libavutil's 128-point forward complex transform.
#pragma once

#include <cstdint>

#include "AvPlug.h"
#include "plugin/AvApi.h"
#include "plugin/AvLibraries.h"

struct FFTContext {
    // Null when the library, its entry points or the transform are missing.
    static FFTContext* Create();
    ~FFTContext();

    // Levels of the lowest count bins; count is clamped to 0..128. Returns the levels written.
    int32_t Calc(int32_t count, const int32_t* in, int32_t* out) const;

    ModulePtr util;
    decltype(&::av_tx_init) txInit = nullptr;
    decltype(&::av_tx_uninit) txUninit = nullptr;
    AVTXContext* tx = nullptr;
    av_tx_fn transform = nullptr;
};

// The level a bin of zero magnitude gets: below any level a nonzero bin can give.
constexpr int32_t kSilentLevel = -1000;
