// The decoder as the host's threads use it: Decode on one thread while another reads the
// file's description, and Stop from another thread under the host's decode lock.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "PluginFixtures.h"
#include "Sources.h"

namespace {

TEST(Concurrency, DescriptionIsReadableWhileDecoding) {
    const std::string path =
        MakeAudioFile("tags-c.ogg", StereoTone(44100, 3) + " -metadata title=晚风 -c:a libvorbis");
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(path.c_str()), 1);
    // Copied by value, like the length and the string below, so the reader thread compares against
    // a snapshot from before decoding and not against the codec's own storage.
    const WAVEFORMATEX format = *codec->GetFormat();
    const uint32_t length = codec->GetLength();
    const std::u16string info = codec->GetInfo();

    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0};
    std::thread reader([&] {
        while (!done.load()) {
            const WAVEFORMATEX* now = codec->GetFormat();
            if (now->nSamplesPerSec != format.nSamplesPerSec || now->nChannels != format.nChannels ||
                codec->GetLength() != length || std::u16string(codec->GetInfo()) != info ||
                codec->GetExtensions()[0] == nullptr) {
                ++mismatches;
            }
        }
    });
    // Seek, each Decode and the final Stop run on this thread while the reader keeps polling the
    // getters.
    DecodeResult result = DecodeRun(codec.get(), 0, 17640);
    // The reader loops until this is set, so it has to come before the join.
    done = true;
    reader.join();
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(Concurrency, StopFromAnotherThreadUnderTheDecodeLock) {
    const std::string path = MakeAudioFile("long.flac", StereoTone(44100, 20) + " -c:a flac");
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(path.c_str()), 1);
    std::mutex decodeLock;
    std::atomic<bool> quit{false};
    std::atomic<uint64_t> bytes{0};
    {
        // The run is started before the decoder thread exists, so its first Decode already has a
        // position.
        std::lock_guard<std::mutex> guard(decodeLock);
        ASSERT_NE(codec->Seek(0, nullptr), 0);
    }
    std::thread decoder([&] {
        std::vector<uint8_t> room(17640);
        while (!quit.load()) {
            // Held for one Decode and the byte count, then released, which gives the main thread
            // its chance to stop and seek.
            std::lock_guard<std::mutex> guard(decodeLock);
            AudioBlock block{room.data(), 17640, 0, 0};
            codec->Decode(&block);  // ends with last once a run is stopped; the next Seek restarts
            bytes += block.filled;
        }
    });
    // Targets go forwards and backwards. 700000 of the 882000 frames in 20 s leaves 182000, or
    // 728000 bytes of 16-bit stereo, so the 200000 waited for can still arrive.
    for (uint32_t frame : {441000u, 88200u, 0u, 700000u, 10000u}) {
        while (bytes.load() < 200000) std::this_thread::yield();
        std::lock_guard<std::mutex> guard(decodeLock);
        codec->Stop();
        uint32_t start = 0;
        ASSERT_NE(codec->Seek(frame, &start), 0);
        EXPECT_EQ(start, frame);
        // Reset while the lock is held, so bytes of the stopped run cannot count towards the next
        // wait.
        bytes = 0;
    }
    quit = true;
    decoder.join();
}

}  // namespace
