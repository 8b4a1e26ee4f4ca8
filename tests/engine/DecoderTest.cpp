// The PCM ring and the decode thread.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "EngineFixtures.h"
#include "player/engine/Decoder.h"

namespace {

using namespace enginetest;

// 16-bit PCM: 44100 Hz stereo gives frames of 4 bytes and 176400 bytes a second.
WAVEFORMATEX Pcm(uint32_t rate, uint16_t channels) {
    return {
        WAVE_FORMAT_PCM, channels, rate, rate * channels * 2u, static_cast<uint16_t>(channels * 2), 16, 0};
}

TEST(Decoder, RingIsCutIntoFourTenthOfASecondBlocks) {
    struct Case {
        uint32_t rate;
        uint16_t channels;
        uint32_t block;
    };
    CDecoder decoder(TestPluginFolder("fakecodec"));
    // Before any format is set the length is 4 * 19200, four blocks of 48000 Hz stereo.
    EXPECT_EQ(decoder.RingLength(), 76800u);
    const uint8_t* ring = decoder.Ring();
    for (const Case& c :
         {Case{44100, 2, 17640}, Case{48000, 2, 19200}, Case{22050, 1, 4410}, Case{8000, 1, 1600},
          // A tenth of a second that is not whole frames is cut to whole frames.
          Case{11025, 1, 2204}, Case{11025, 2, 4408}}) {
        // 11025 Hz mono is 22050 bytes a second; a tenth is 2205, cut to 2204 for 2-byte frames.
        // In stereo 4410 becomes 4408, a multiple of 4.
        const WAVEFORMATEX fmt = Pcm(c.rate, c.channels);
        ASSERT_TRUE(CDecoder::FitsRing(fmt));
        decoder.ResetRing(&fmt);
        EXPECT_EQ(decoder.BlockSize(), c.block) << c.rate << " Hz";
        EXPECT_EQ(decoder.RingLength(), 4 * c.block) << c.rate << " Hz";
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(decoder.Block(i).data, ring + i * c.block);
            EXPECT_EQ(decoder.Block(i).filled, 0u);
            EXPECT_EQ(decoder.Block(i).last, 0);
        }
    }
    EXPECT_EQ(decoder.Ring(), ring);  // never reallocated
    // A tenth of a second would take 38400 bytes here and 28800 with three channels, both above
    // 19200; 96000 Hz mono needs exactly 19200.
    EXPECT_FALSE(CDecoder::FitsRing(Pcm(96000, 2)));
    EXPECT_FALSE(CDecoder::FitsRing(Pcm(48000, 3)));
    EXPECT_TRUE(CDecoder::FitsRing(Pcm(96000, 1)));
}

TEST(Decoder, StreamEndingInsideBlockTwoHandsItOverShortAndLastThenEmptyBlocks) {
    CDecoder decoder(TestPluginFolder("fakecodec"));
    // 8000 Hz stereo: blocks of 800 frames; 2100 frames end 500 frames into block 2.
    // k7: at most 7 frames per call and now and then a call that adds nothing.
    ASSERT_TRUE(decoder.Codecs().Select(u"r8000_c2_f2100_k7.fake"));
    ICodec* codec = decoder.Codecs().Selected();
    ASSERT_EQ(codec->Open("r8000_c2_f2100_k7.fake"), 1);
    // Starts at a wrong value, so the 0 checked below must have been written by Seek.
    uint32_t base = 99;
    ASSERT_NE(codec->Seek(0, &base), 0);
    EXPECT_EQ(base, 0u);
    // The ring is cut to the codec's format before StartRun sets the decode thread to filling it.
    decoder.ResetRing(codec->GetFormat());
    decoder.StartRun();
    // In bytes, at 4 per frame: 800, 800 and 500 frames, then nothing.
    const uint32_t expectFilled[] = {3200, 3200, 2000, 0, 0, 0};
    uint32_t frame = 0;
    for (int n = 0; n < 6; ++n) {
        AudioBlock& block = decoder.TakeFilledBlock();
        // Takes 4 and 5 meet blocks 0 and 1 again, so their old count of 3200 must have been
        // replaced by 0.
        EXPECT_EQ(&block, &decoder.Block(n % 4));
        EXPECT_EQ(block.filled, expectFilled[n]) << "block " << n;
        EXPECT_EQ(block.last != 0, n >= 2) << "block " << n;
        for (uint32_t at = 0; n < 3 && at < block.filled; at += 4, ++frame) {
            // The left sample carries the low 16 bits of the frame number, and frame runs on
            // across blocks: block 1 starts at 800.
            const uint32_t left = block.data[at] | (block.data[at + 1] << 8);
            ASSERT_EQ(left, frame & 0xFFFF) << "frame order in block " << n;
        }
        decoder.ReturnBlock();
    }
    EXPECT_EQ(frame, 2100u);
    decoder.ParkRun();
    decoder.LockDecode();
    // Stop is called under the decode lock, so it cannot overlap work done while that lock is
    // held.
    codec->Stop();
    decoder.UnlockDecode();
    codec->Close();
}

TEST(Decoder, DestroyingWhileParkedReturnsWithinAboutASecond) {
    for (int i = 0; i < 2; ++i) {
        auto decoder = std::make_unique<CDecoder>(TestPluginFolder("fakecodec"));
        // The first pass destroys the decoder straight after construction, the second once its
        // thread has had time to settle.
        if (i == 1) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        decoder.reset();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(1300));
    }
}

}  // namespace
