// The spectrum service, linked directly as the player links it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AvPlug.h"

namespace {

struct FFTRelease {
    void operator()(FFTContext* fft) const { FreeFFT(fft); }
};
using FFTPtr = std::unique_ptr<FFTContext, FFTRelease>;

// A positive marker no expected level comes near: a slot still holding it was not written.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// The sine makes exactly bin whole cycles over the kFFTPoints samples, so its energy falls on that
// one bin instead of spreading to its neighbours.
std::vector<int32_t> SineOnBin(double amplitude, int bin) {
    std::vector<int32_t> in(kFFTPoints);
    for (int n = 0; n < kFFTPoints; ++n)
        in[n] = static_cast<int32_t>(std::lround(amplitude * std::sin(2 * M_PI * bin * n / kFFTPoints)));
    return in;
}

TEST(FFT, SineCentredOnABinGivesItsLevel) {
    FFTPtr fft(InitFFT());
    ASSERT_TRUE(fft);
    // Levels follow (20 * log10(a) - 30) * 1.7, cut to an integer, where a is the sine's
    // amplitude: 32767 gives 90.31 dB and 102.5, so 102; 200 gives 46.02 dB and 27.2, so 27.
    struct Case {
        double amplitude;
        int32_t level;
    };
    for (Case c : {Case{32767, 102}, Case{200, 27}}) {
        std::vector<int32_t> out(kFFTPoints, kUntouched);
        CalcFFT(fft.get(), kFFTPoints, SineOnBin(c.amplitude, 5).data(), out.data());
        EXPECT_EQ(out[5], c.level) << c.amplitude;
        // The other bins hold (almost) nothing.
        EXPECT_LE(*std::max_element(out.begin() + 6, out.begin() + 64), 0);
    }
}

TEST(FFT, BinsComeInOrderFromTheConstantPart) {
    FFTPtr fft(InitFFT());
    ASSERT_TRUE(fft);
    std::vector<int32_t> out(kFFTPoints);
    for (int bin : {1, 9, 40, 63}) {
        CalcFFT(fft.get(), kFFTPoints, SineOnBin(10000, bin).data(), out.data());
        // Only the first 64 levels are searched, because the spectrum of real input is mirrored in
        // the upper half: bin 1 appears again at 127.
        EXPECT_EQ(std::max_element(out.begin(), out.begin() + 64) - out.begin(), bin);
    }
    std::vector<int32_t> constant(kFFTPoints, 1000);  // |z0| = 128000, a = 2000
    // A count of 4 is enough, as the constant part is level 0. Here a = 2000 gives 66.02 dB and
    // 61.2, so 61.
    CalcFFT(fft.get(), 4, constant.data(), out.data());
    EXPECT_EQ(out[0], static_cast<int32_t>((20 * std::log10(2000.0) - 30) * 1.7));
}

TEST(FFT, SilenceGivesEmptyBars) {
    FFTPtr fft(InitFFT());
    ASSERT_TRUE(fft);
    std::vector<int32_t> in(kFFTPoints, 0);
    std::vector<int32_t> out(kFFTPoints, kUntouched);
    EXPECT_EQ(CalcFFT(fft.get(), kFFTPoints, in.data(), out.data()), kFFTPoints);
    // Since the marker is positive, this also shows that every level was written.
    for (int32_t level : out) EXPECT_LE(level, 0);
}

TEST(FFT, CountDecidesHowManyLevelsAreWritten) {
    FFTPtr fft(InitFFT());
    ASSERT_TRUE(fft);
    const std::vector<int32_t> input = SineOnBin(32767, 5);
    std::vector<int32_t> in = input;
    std::vector<int32_t> full(kFFTPoints);
    CalcFFT(fft.get(), kFFTPoints, in.data(), full.data());

    struct Case {
        int32_t count;
        int32_t written;
    };
    // Negative counts write nothing and 300 is cut to the 128 points there are. The buffer of 320
    // has room beyond even the uncut count, so an overrun would show up as a changed marker.
    for (Case c : {Case{16, 16}, Case{1, 1}, Case{0, 0}, Case{-5, 0}, Case{300, 128}}) {
        SCOPED_TRACE(c.count);
        std::vector<int32_t> out(320, kUntouched);
        EXPECT_EQ(CalcFFT(fft.get(), c.count, in.data(), out.data()), c.written);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + c.written, full.begin()));
        EXPECT_TRUE(
            std::all_of(out.begin() + c.written, out.end(), [](int32_t v) { return v == kUntouched; }));
        EXPECT_EQ(in, input);  // the input is left as it was
    }
}

TEST(FFT, NullArgumentsWriteNothing) {
    std::vector<int32_t> in(kFFTPoints, 1);
    std::vector<int32_t> out(kFFTPoints, kUntouched);
    EXPECT_EQ(CalcFFT(nullptr, 16, in.data(), out.data()), 0);
    EXPECT_EQ(out[0], kUntouched);
    FFTPtr fft(InitFFT());
    ASSERT_TRUE(fft);
    EXPECT_EQ(CalcFFT(fft.get(), 16, nullptr, out.data()), 0);
    EXPECT_EQ(CalcFFT(fft.get(), 16, in.data(), nullptr), 0);
    // Freeing null has to be harmless; the test passes by getting past this call.
    FreeFFT(nullptr);
}

}  // namespace
