// The player's own small parts: the ring window of the spectrum feed, the volume curve,
// the time text.
#include <gtest/gtest.h>

#include <vector>

#include "player/SpectrumWindow.h"
#include "player/TimeText.h"
#include "player/VolumeCurve.h"

namespace {

// A ring of 16-bit values, value i at sample slot i (as signed 16-bit).
std::vector<uint8_t> Ring(uint32_t bytes) {
    std::vector<uint8_t> ring(bytes);
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
        const uint16_t v = static_cast<uint16_t>(i / 2);
        ring[i] = v & 0xFF;
        ring[i + 1] = v >> 8;
    }
    return ring;
}

TEST(SpectrumWindow, StereoWindowWrapsAtTheRingEnd) {
    // 44100 Hz stereo: ring 70560 bytes; at 17600 frames the window starts at byte 70400,
    // 40 frames before the end.
    const std::vector<uint8_t> ring = Ring(70560);
    int32_t out[kSpectrumFrames];
    MixRingWindow(ring.data(), 70560, 4, 17600, out);
    for (int k = 0; k < 40; ++k) {
        const int32_t left = 35200 + 2 * k, right = left + 1;  // slots as uint16 -> int16
        EXPECT_EQ(out[k], (int16_t(left) + int16_t(right)) / 2) << k;
    }
    for (int k = 40; k < kSpectrumFrames; ++k) EXPECT_EQ(out[k], (2 * (k - 40) + 2 * (k - 40) + 1) / 2) << k;
}

TEST(SpectrumWindow, MonoMixesConsecutiveSamplesAndTruncatesTowardZero) {
    std::vector<uint8_t> ring(400, 0);
    auto put = [&](int slot, int16_t v) {
        ring[2 * slot] = uint16_t(v) & 0xFF;
        ring[2 * slot + 1] = uint16_t(v) >> 8;
    };
    put(10, -3);
    put(11, 0);
    put(199, 7);  // the last slot: its partner is slot 0 of the ring
    put(0, 2);
    int32_t out[kSpectrumFrames];
    MixRingWindow(ring.data(), 400, 2, 10, out);
    EXPECT_EQ(out[0], -1);  // (-3 + 0) / 2 toward zero
    MixRingWindow(ring.data(), 400, 2, 199, out);
    EXPECT_EQ(out[0], 4);  // (7 + 2) / 2, read across the ring's end
    EXPECT_EQ(out[1], 1);  // slot 0 and slot 1: (2 + 0) / 2
}

TEST(SpectrumWindow, NothingWithoutAFormat) {
    std::vector<uint8_t> ring = Ring(64);
    int32_t out[kSpectrumFrames];
    out[5] = 99;
    MixRingWindow(ring.data(), 64, 0, 3, out);
    EXPECT_EQ(out[5], 0);
}

TEST(VolumeCurve, EndsAndMiddle) {
    EXPECT_EQ(StereoVolumeOf(0), 0u);
    EXPECT_EQ(StereoVolumeOf(68), 65533u | (65533u << 16));
    EXPECT_EQ(StereoVolumeOf(1), 400u | (400u << 16));
    EXPECT_EQ(StereoVolumeOf(34), 65070u | (65070u << 16));
    EXPECT_EQ(StereoVolumeOf(99), StereoVolumeOf(68));
    for (int i = 1; i <= kVolumeSteps; ++i) EXPECT_GT(VolumeCurve[i], VolumeCurve[i - 1]) << i;
}

TEST(TimeText, MinutesAreNotLimited) {
    EXPECT_EQ(MinutesSecondsText(0), u"00:00");
    EXPECT_EQ(MinutesSecondsText(75), u"01:15");
    EXPECT_EQ(MinutesSecondsText(83), u"01:23");
    EXPECT_EQ(MinutesSecondsText(6000), u"100:00");
}

}  // namespace
