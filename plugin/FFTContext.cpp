/*
 * Turns 128 integer samples into logarithmic band levels with libavutil's transform, whose
 * functions are looked up at run time. InitFFT makes the handle, CalcFFT uses it and FreeFFT
 * destroys it together with the transform. A failed setup yields null, which CalcFFT answers with
 * 0 levels and FreeFFT accepts.
 */
#include "plugin/FFTContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

FFTContext* FFTContext::Create() {
    auto context = std::make_unique<FFTContext>();
    context->util = LoadLibraryByName(C2_AVUTIL_LIBRARY);
    if (!context->util) return nullptr;
    context->txInit =
        reinterpret_cast<decltype(&::av_tx_init)>(GetProcAddress(context->util.get(), "av_tx_init"));
    context->txUninit =
        reinterpret_cast<decltype(&::av_tx_uninit)>(GetProcAddress(context->util.get(), "av_tx_uninit"));
    if (!context->txInit || !context->txUninit) return nullptr;
    // Forward, unscaled: bin k of a sine of amplitude A at bin k has magnitude A * 64.
    const float scale = 1.0f;
    if (context->txInit(&context->tx, &context->transform, AV_TX_FLOAT_FFT, 0, kFFTPoints, &scale, 0) < 0 ||
        !context->tx || !context->transform) {
        return nullptr;
    }
    return context.release();
}

// util is a member and so is destroyed after this body: the library is still loaded when txUninit
// runs. tx is null when Create gave up before making a transform.
FFTContext::~FFTContext() {
    if (tx) txUninit(&tx);
}

// Reads all 128 values of in whatever count says, but writes only the clamped count to out.
int32_t FFTContext::Calc(int32_t count, const int32_t* in, int32_t* out) const {
    // The input as complex values; the transform wants SIMD-aligned buffers.
    alignas(64) AVComplexFloat samples[kFFTPoints];
    alignas(64) AVComplexFloat spectrum[kFFTPoints];
    for (int k = 0; k < kFFTPoints; ++k) samples[k] = AVComplexFloat{static_cast<float>(in[k]), 0.0f};
    transform(tx, spectrum, samples, sizeof(AVComplexFloat));
    const int32_t bands = std::clamp(count, 0, kFFTPoints);
    for (int32_t i = 0; i < bands; ++i) {
        const float power = spectrum[i].re * spectrum[i].re + spectrum[i].im * spectrum[i].im;
        const double amplitude = std::sqrt(static_cast<double>(power)) / 64.0;
        if (!(amplitude > 0.0)) {  // the logarithm of nothing
            out[i] = kSilentLevel;
            continue;
        }
        // An amplitude of 1000 gives (60 - 30) * 1.7 = 51, one of 10 gives (20 - 30) * 1.7 = -17.
        const double level = (20.0 * std::log10(amplitude) - 30.0) * 1.7;
        out[i] = static_cast<int32_t>(level);  // toward zero; always far inside int32 here
    }
    return bands;
}

FFTContext* InitFFT() {
    return FFTContext::Create();
}

int32_t CalcFFT(FFTContext* fft, int32_t count, const int32_t* in, int32_t* out) {
    if (!fft || !in || !out) return 0;
    return fft->Calc(count, in, out);
}

void FreeFFT(FFTContext* fft) {
    delete fft;
}
