// Files that are not what their extension says, damaged files and misuse of the object:
// Open fails, or decoding ends with last set; never a crash or a hang.
#include <gtest/gtest.h>

#include <random>

#include "PluginFixtures.h"
#include "Sources.h"

namespace {

// Opens path; when that works, one run must end by itself with last set.
void ExpectFailsOrEnds(ICodec* codec, const std::string& path, size_t mostBytes) {
    // A refusal by Open already counts as a pass, so the checks below apply only to input the
    // codec accepts.
    if (!codec->Open(path.c_str())) return;
    DecodeResult result = DecodeRun(codec, 0, 17640);
    EXPECT_TRUE(result.ended) << path;
    EXPECT_TRUE(result.stayedEnded) << path;
    // The byte limit catches a decoder that does end but first hands out far more audio than the
    // input could justify. These are EXPECT checks, not ASSERT, so a failure still reaches Close
    // and the caller can go on with the same codec.
    EXPECT_LE(result.pcm.size(), mostBytes) << path;
    codec->Close();
}

// The standard fixes the output sequence of mt19937, so a given count and seed yield the same
// bytes on every run and a failing input can be made again. Each draw supplies one byte, its
// lowest eight bits.
std::vector<uint8_t> NoiseBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// A RIFF WAVE header naming a format tag no decoder knows, then a second of data.
std::vector<uint8_t> WaveOfUnknownCodec() {
    std::vector<uint8_t> bytes;
    auto put32 = [&](uint32_t v) {
        // RIFF stores numbers with the lowest byte first: 176400 is 0x0002B110 and goes out as 10
        // B1 02 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Copies exactly four characters and no terminator, so a tag must be padded to that length, as
    // "fmt " is with its space.
    auto text = [&](const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t dataBytes = 176400;
    text("RIFF");
    // The RIFF size leaves out its own tag and size field. It counts 4 bytes for "WAVE", 24 for
    // the fmt chunk with its header and 8 for the data chunk's header, 36 in all, plus the
    // samples.
    put32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    put32(16);
    // Only this tag is out of the ordinary. The fields after it agree with each other (2 channels
    // of 16 bits make 4 bytes a frame, times 44100 is 176400 a second), so the missing decoder is
    // the reason left for Open to refuse.
    put16(0x7A7A);
    put16(2);
    put32(44100);
    put32(176400);
    put16(4);
    put16(16);
    text("data");
    put32(dataBytes);
    std::vector<uint8_t> noise = NoiseBytes(dataBytes, 7);
    bytes.insert(bytes.end(), noise.begin(), noise.end());
    return bytes;
}

// One codec goes through all the cases, so a failed Open must also leave the object fit for the
// next call.
TEST(BadInput, FilesThatCannotBeOpened) {
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    const std::string video =
        MakeAudioFile("video.mkv", "-f lavfi -i 'color=c=red:s=32x32:d=0.5' -c:v mjpeg");
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing file", ScratchFolder() + "/absent.mp3"},
        {"empty file", WriteFile("empty.mp3", {})},
        {"a folder", ScratchFolder()},
        {"no decoder for the audio stream", WriteFile("unknown.wma", WaveOfUnknownCodec())},
        {"no audio stream", video},
        {"empty path", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codec->Open(c.path.c_str()), 0) << c.what;
        uint32_t start = 0;
        EXPECT_EQ(codec->Seek(0, &start), 0) << c.what;  // nothing is open
    }
    // The empty path above is still a valid pointer to a terminator; a null pointer is a separate
    // case.
    EXPECT_EQ(codec->Open(nullptr), 0);
}

TEST(BadInput, NoiseWithAudioExtensions) {
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    unsigned seed = 1;
    for (const char* name : {"noise.mp3", "noise.wma", "noise.ogg", "noise.tta", "noise.flac", "noise.ape"}) {
        // The limit is 64 MiB, 1024 times the size of the noise. The seed advances with each name,
        // so no two extensions get the same bytes.
        ExpectFailsOrEnds(codec.get(), WriteFile(name, NoiseBytes(65536, seed++)), 64 << 20);
    }
}

TEST(BadInput, TruncatedFiles) {
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    const std::pair<const char*, std::string> sources[] = {
        {"cut.mp3", StereoTone(44100, 2) + " -c:a libmp3lame"},
        {"cut.wma", StereoTone(44100, 2) + " -c:a wmav2"},
        {"cut.ogg", StereoTone(44100, 2) + " -c:a libvorbis"},
        {"cut.tta", StereoTone(48000, 2) + " -c:a tta"},
        {"cut.flac", StereoTone(44100, 2) + " -c:a flac"},
    };
    for (const auto& [name, arguments] : sources) {
        const std::string whole = MakeAudioFile(std::string("whole-") + name, arguments);
        const std::vector<uint8_t> bytes = ReadFile(whole);
        // The intact file's decoded size is the limit for its cuts: losing bytes must not produce
        // more audio.
        const size_t full = ReferencePcm(whole).size();
        // The cuts run from a few header bytes to a file lacking just its last three. Each length
        // must be no greater than the file's size, because the copy below takes that many bytes
        // from its start.
        for (size_t keep : {size_t{40}, size_t{600}, bytes.size() / 2, bytes.size() - 3}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
            const std::string cut = WriteFile(
                name, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)));
            ExpectFailsOrEnds(codec.get(), cut, full);
        }
    }
}

// Damaged copies of real files: bytes overwritten at random places, then decoded to the end.
TEST(BadInput, CorruptedCopiesOfRealFiles) {
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    const std::pair<const char*, std::string> sources[] = {
        {"m.mp3", StereoTone(44100, 1) + " -c:a libmp3lame"}, {"m.wma", StereoTone(44100, 1) + " -c:a wmav2"},
        {"m.ogg", StereoTone(44100, 1) + " -c:a libvorbis"},  {"m.tta", StereoTone(44100, 1) + " -c:a tta"},
        {"m.flac", StereoTone(44100, 1) + " -c:a flac"},
    };
    // One generator serves all formats and mutants, so each mutant depends on every draw before
    // it. Adding or reordering sources changes the damage done to those that follow.
    std::mt19937 random(2024);
    for (const auto& [name, arguments] : sources) {
        const std::vector<uint8_t> original = ReadFile(MakeAudioFile(std::string("orig-") + name, arguments));
        // The damage loop takes a remainder by the file's size, which must not be zero.
        ASSERT_FALSE(original.empty());
        for (int mutant = 0; mutant < 40; ++mutant) {
            // Each mutant starts from the intact bytes, so damage does not build up from one to
            // the next.
            std::vector<uint8_t> bytes = original;
            // Gives 1 to 24 writes. Fewer bytes may really change, since a position can come up
            // twice or receive the value it already had.
            const int damage = 1 + static_cast<int>(random() % 24);
            for (int i = 0; i < damage; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            // All mutants of a format share one file name, so the number in the trace is what
            // tells a failing one apart.
            SCOPED_TRACE(std::string(name) + " mutant " + std::to_string(mutant));
            // A damaged header may claim any length; the decoder must still come to an end.
            ExpectFailsOrEnds(codec.get(), WriteFile(name, bytes), 256u << 20);
        }
    }
}

TEST(BadInput, CallsOutOfOrder) {
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    codec->Close();  // nothing open
    codec->Stop();
    AudioBlock block{nullptr, 0, 0, 0};
    EXPECT_EQ(codec->Decode(&block), 0);
    EXPECT_EQ(codec->Decode(nullptr), 0);
    EXPECT_EQ(codec->GetLength(), 0u);
    // Building the string needs a real pointer, so GetInfo must return empty text, not null,
    // before the first Open.
    EXPECT_EQ(std::u16string(codec->GetInfo()), u"");
    const std::string path = MakeAudioFile("tone.flac", StereoTone(44100, 4) + " -c:a flac");
    ASSERT_EQ(codec->Open(path.c_str()), 1);
    ASSERT_EQ(codec->Open(path.c_str()), 1);  // a second Open without Close
    uint32_t start = 0;
    ASSERT_NE(codec->Seek(0, &start), 0);
    // The start pointer is optional: null is accepted here. Frame 44100 lies one second into the
    // four-second tone.
    ASSERT_NE(codec->Seek(44100, nullptr), 0);  // a Seek without Stop starts a new run
    std::vector<uint8_t> room(4096);
    block = AudioBlock{room.data(), 4096, 0, 0};
    // A result of 1 means the run has not ended, so the Close that follows meets a run still in
    // progress.
    EXPECT_EQ(codec->Decode(&block), 1);
    codec->Close();  // mid-run
    codec->Close();
}

// The second decoder library on noise, cut and damaged copies of its own formats.
TEST(BadInput, ExtraFormatsNoiseCutAndDamaged) {
    CodecPtr codec = NewCodec(ExtraPlugin());
    ASSERT_TRUE(codec);
    // Seeds from 100 up keep this noise different from that of the other noise test, which uses 1
    // to 6.
    unsigned seed = 100;
    for (const char* name : {"noise.m4a", "noise.aac", "noise.opus", "noise.wav", "noise.aiff", "noise.wv",
                             "noise.mka", "noise.ac3", "noise.mpc", "noise.dsf", "noise.dff"}) {
        ExpectFailsOrEnds(codec.get(), WriteFile(name, NoiseBytes(65536, seed++)), 64 << 20);
    }
    const std::pair<const char*, std::string> sources[] = {
        {"x.m4a", StereoTone(44100, 1) + " -c:a aac"},
        {"x.opus", StereoTone(48000, 1) + " -c:a libopus"},
        {"x.wv", StereoTone(44100, 1) + " -c:a wavpack"},
        {"x.mka", StereoTone(44100, 1) + " -c:a libvorbis"},
        {"x.ac3", StereoTone(48000, 1) + " -c:a ac3"},
        {"x.wav", StereoTone(44100, 1) + " -c:a pcm_s16le"},
        {"x.aiff", StereoTone(44100, 1) + " -c:a pcm_s16be"},
    };
    std::mt19937 random(2025);
    for (const auto& [name, arguments] : sources) {
        const std::vector<uint8_t> original = ReadFile(MakeAudioFile(std::string("orig-") + name, arguments));
        ASSERT_FALSE(original.empty());
        for (size_t keep : {size_t{40}, size_t{600}, original.size() / 2}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
            // No reference decode is made here, so cuts and mutants alike get a flat limit of 256
            // MiB.
            ExpectFailsOrEnds(codec.get(),
                              WriteFile(name, std::vector<uint8_t>(original.data(), original.data() + keep)),
                              256u << 20);
        }
        for (int mutant = 0; mutant < 15; ++mutant) {
            std::vector<uint8_t> bytes = original;
            const int damage = 1 + static_cast<int>(random() % 24);
            for (int i = 0; i < damage; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            SCOPED_TRACE(std::string(name) + " mutant " + std::to_string(mutant));
            ExpectFailsOrEnds(codec.get(), WriteFile(name, bytes), 256u << 20);
        }
    }
}

}  // namespace
