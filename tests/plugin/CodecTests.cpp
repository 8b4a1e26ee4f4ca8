// The decoder through the plug-in contract, on real files made by the ffmpeg command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PluginFixtures.h"
#include "Sources.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"

namespace {

constexpr uint32_t kEngineBlock = 17640;  // a tenth of a second of 44.1 kHz stereo

struct FileCase {
    const char* name;
    std::string arguments;
    uint32_t rate;
    uint16_t channels;
};

std::ostream& operator<<(std::ostream& out, const FileCase& c) {
    return out << c.name;
}

class DecodesLikeFfmpeg : public ::testing::TestWithParam<FileCase> {};

TEST_P(DecodesLikeFfmpeg, SameBytesAsTheFfmpegCommandInEveryRun) {
    const FileCase& c = GetParam();
    const std::string path = MakeAudioFile(c.name, c.arguments);
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(path.c_str()), 1);

    const WAVEFORMATEX* format = codec->GetFormat();
    uint8_t bytes[18];
    std::memcpy(bytes, format, sizeof bytes);  // the record as the host reads it
    const uint8_t expected[18] = {1,
                                  0,
                                  static_cast<uint8_t>(c.channels),
                                  0,
                                  static_cast<uint8_t>(c.rate),
                                  static_cast<uint8_t>(c.rate >> 8),
                                  static_cast<uint8_t>(c.rate >> 16),
                                  0,
                                  static_cast<uint8_t>(c.rate * c.channels * 2),
                                  static_cast<uint8_t>((c.rate * c.channels * 2) >> 8),
                                  static_cast<uint8_t>((c.rate * c.channels * 2) >> 16),
                                  0,
                                  static_cast<uint8_t>(c.channels * 2),
                                  0,
                                  16,
                                  0,
                                  0,
                                  0};
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));

    const std::vector<uint8_t> reference = ReferencePcm(path);
    ASSERT_FALSE(reference.empty());
    for (int run = 0; run < 2; ++run) {  // the second run starts after a Stop
        DecodeResult result = DecodeRun(codec.get(), 0, kEngineBlock);
        ASSERT_TRUE(result.seekOk);
        EXPECT_EQ(result.startFrame, 0u);
        EXPECT_TRUE(result.ended);
        EXPECT_TRUE(result.lastOnlyAtEnd);
        EXPECT_TRUE(result.stayedEnded);
        EXPECT_TRUE(SamePcm(result.pcm, reference)) << "run " << run;
    }
    // The length the host shows: within a tenth of a second of what decodes.
    const double frames = static_cast<double>(reference.size()) / (c.channels * 2);
    EXPECT_NEAR(codec->GetLength(), frames, c.rate / 10.0);
    EXPECT_GT(codec->GetBitRate(), 0);
    codec->Close();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DecodesLikeFfmpeg,
    ::testing::Values(FileCase{"tone.mp3", StereoTone(44100, 4) + " -c:a libmp3lame -b:a 128k", 44100, 2},
                      FileCase{"mono32.mp3", MonoTone(32000, 3) + " -c:a libmp3lame", 32000, 1},
                      FileCase{"tone.wma", StereoTone(44100, 4) + " -c:a wmav2", 44100, 2},
                      FileCase{"tone.ogg", StereoTone(44100, 4) + " -c:a libvorbis", 44100, 2},
                      // TTA frames of 48 kHz stereo are larger than the output buffer.
                      FileCase{"tone48.tta", StereoTone(48000, 4) + " -c:a tta", 48000, 2},
                      FileCase{"tone.flac", StereoTone(44100, 4) + " -c:a flac", 44100, 2},
                      FileCase{"mono22.flac", MonoTone(22050, 3) + " -c:a flac", 22050, 1}),
    [](const ::testing::TestParamInfo<FileCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Files the wave output cannot take as they are come out as at most 48 kHz stereo.
TEST(Decoder, HighRatesAndManyChannelsPlayAs48kStereo) {
    const FileCase cases[] = {
        {"tone96.flac", StereoTone(96000, 3) + " -c:a flac", 96000, 2},
        {"six.flac", SixChannelTone(48000, 3) + " -c:a flac", 48000, 6},
        {"six96.tta", SixChannelTone(96000, 3) + " -c:a tta", 96000, 6},
        {"six.ogg", SixChannelTone(44100, 3) + " -c:a libvorbis", 44100, 6},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeAudioFile(c.name, c.arguments);
        CodecPtr codec = NewCodec();
        ASSERT_TRUE(codec);
        ASSERT_EQ(codec->Open(path.c_str()), 1);
        const WAVEFORMATEX* format = codec->GetFormat();
        const uint32_t rate = std::min<uint32_t>(c.rate, 48000);
        EXPECT_EQ(format->nChannels, 2);
        EXPECT_EQ(format->nSamplesPerSec, rate);
        EXPECT_EQ(format->nBlockAlign, 4);
        EXPECT_EQ(format->nAvgBytesPerSec, rate * 4);
        EXPECT_EQ(codec->GetLength(), 3 * rate);
        DecodeResult result = DecodeRun(codec.get(), 0, kEngineBlock);
        EXPECT_TRUE(result.ended);
        // Every frame, the resampler's last ones included.
        EXPECT_EQ(result.pcm.size(), 3u * rate * 4);
        // Sound, not silence, in the left channel of the middle second.
        std::vector<uint8_t> middle(result.pcm.begin() + rate * 4, result.pcm.begin() + rate * 8);
        EXPECT_GT(CrossingFrequency(middle, 2, static_cast<int>(rate)), 50.0);
    }
}

TEST(Decoder, InfoTextLines) {
    struct InfoCase {
        const char* name;
        std::string arguments;
        std::u16string info;
    };
    const InfoCase cases[] = {
        {"title125.flac", MonoTone(8000, 125) + " -metadata title=Evening -c:a flac",
         u"标题: Evening\r\n时长: 02:05"},
        {"untagged.flac", MonoTone(8000, 4) + " -c:a flac", u"时长: 00:04"},
        {"tags.mp3",
         MonoTone(44100, 2) +
             " -metadata title=月亮代表我的心 -metadata artist=邓丽君 -metadata album=金曲 -c:a libmp3lame",
         u"标题: 月亮代表我的心\r\n歌手: 邓丽君\r\n专辑: 金曲\r\n时长: 00:02"},
        {"tags.ogg",
         MonoTone(44100, 2) +
             " -metadata album=金曲 -metadata artist=邓丽君 -metadata title=小城故事 -c:a libvorbis",
         u"标题: 小城故事\r\n歌手: 邓丽君\r\n专辑: 金曲\r\n时长: 00:02"},
        {"artist.wma", MonoTone(44100, 3) + " -metadata artist=Ensemble -c:a wmav2",
         u"歌手: Ensemble\r\n时长: 00:03"},
        // An overlong tag keeps its first 999 units.
        {"long-title.flac", MonoTone(8000, 2) + " -metadata title=" + std::string(1200, 'x') + " -c:a flac",
         u"标题: " + std::u16string(999, u'x') + u"\r\n时长: 00:02"},
        // Not UTF-8: shown from its bytes, the stray byte as a replacement character.
        {"latin1.flac", MonoTone(8000, 2) + " -metadata \"title=$(printf 'Caf\\351')\" -c:a flac",
         u"标题: Caf\uFFFD\r\n时长: 00:02"},
    };
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeAudioFile(c.name, c.arguments);
        ASSERT_EQ(codec->Open(path.c_str()), 1);
        EXPECT_EQ(std::u16string(codec->GetInfo()), c.info) << Utf16ToUtf8(codec->GetInfo());
        codec->Close();
        // The text outlives Close until the next Open.
        EXPECT_EQ(std::u16string(codec->GetInfo()), c.info);
    }
}

// Written to a pipe, a FLAC file has no length in its header and FFmpeg knows no duration.
TEST(Decoder, FileWithoutDurationStillPlays) {
    const std::string path = MakeAudioFile("piped.flac", StereoTone(44100, 3) + " -c:a flac -f flac - >");
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(path.c_str()), 1);
    EXPECT_EQ(codec->GetLength(), 0u);
    EXPECT_EQ(std::u16string(codec->GetInfo()), u"时长: 00:00");
    DecodeResult result = DecodeRun(codec.get(), 0, kEngineBlock);
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.pcm, ReferencePcm(path));
    EXPECT_EQ(result.pcm.size(), 3u * 44100 * 4);
}

TEST(Decoder, ExtensionsAndModule) {
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    const char16_t* const* extensions = codec->GetExtensions();
    std::vector<std::u16string> listed;
    for (const char16_t* const* e = extensions; *e; ++e) listed.emplace_back(*e);
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"mp3", u"wma", u"ogg", u"tta", u"flac", u"ape"}));
    EXPECT_EQ(codec->GetExtensions(), extensions);
    // The host finds FreeCodec again through GetModule.
    EXPECT_EQ(codec->GetModule(), Plugin().module());
    EXPECT_EQ(reinterpret_cast<FreeCodecFunc>(GetProcAddress(codec->GetModule(), kFreeCodecName)),
              Plugin().free());
}

// Each library exports its contract and nothing else; only avplug has the FFT service.
TEST(Decoder, ExportsOnlyTheContract) {
    struct Case {
        const char16_t* library;
        std::vector<std::string> exports;
    };
    for (const Case& c :
         {Case{u"libavplug.so", {"CalcFFT", "CreateCodec", "FreeCodec", "FreeFFT", "InitFFT"}},
          Case{u"libavplug_extra.so", {"CreateCodec", "FreeCodec"}}}) {
        const std::string library = HostPathOf(JoinPath(FolderOf(ModulePath()), c.library));
        FILE* pipe = popen(("nm -D --defined-only " + library + " 2>/dev/null").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::vector<std::string> exported;
        char line[512];
        while (fgets(line, sizeof line, pipe)) {  // address, type, name; the linker's own marks aside
            char type = 0;
            char name[400] = {};
            if (std::sscanf(line, "%*s %c %399s", &type, name) != 2) continue;
            const std::string symbol = name;
            if (symbol != "_edata" && symbol != "_end" && symbol != "__bss_start") exported.push_back(symbol);
        }
        pclose(pipe);
        std::sort(exported.begin(), exported.end());
        EXPECT_EQ(exported, c.exports) << library;
    }
}

TEST(Decoder, DirectlyLinkedExports) {
    EXPECT_EQ(CreateCodec(nullptr), 0);
    FreeCodec(nullptr);
    ICodec* codec = nullptr;
    ASSERT_EQ(CreateCodec(&codec), 1);
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->GetModule(), Plugin().module());
    const std::string path = MakeAudioFile("tone.flac", StereoTone(44100, 4) + " -c:a flac");
    EXPECT_EQ(codec->Open(path.c_str()), 1);
    FreeCodec(codec);  // closes what is open
}

TEST(Decoder, OpensSystemPaths) {
    const std::string path = MakeAudioFile("tone.flac", StereoTone(44100, 4) + " -c:a flac");
    const std::string systemPath = Utf16ToUtf8(SystemPathOf(path));
    ASSERT_EQ(systemPath[0], '\\');
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(systemPath.c_str()), 1);
    EXPECT_EQ(codec->GetLength(), 4u * 44100);
}

// Seeking lands on the audio of the requested time: exactly for a lossless file, by its
// pitch for a lossy one.
TEST(Decoder, SeekStartsAtTheRequestedFrame) {
    const std::string flac = MakeAudioFile("step.flac", PitchStep(44100, 4) + " -c:a flac");
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(flac.c_str()), 1);
    const std::vector<uint8_t> whole = DecodeRun(codec.get(), 0, kEngineBlock).pcm;
    ASSERT_EQ(whole.size(), 4u * 44100 * 4);
    for (uint32_t frame : {44100u, 110250u, 132423u, 176000u}) {
        SCOPED_TRACE(frame);
        DecodeResult result = DecodeRun(codec.get(), frame, kEngineBlock, 8820 * 4);
        EXPECT_EQ(result.startFrame, frame);
        ASSERT_GE(result.pcm.size(), std::min<size_t>(8820 * 4, whole.size() - frame * 4));
        const size_t compared = std::min(result.pcm.size(), whole.size() - frame * 4);
        EXPECT_TRUE(std::equal(result.pcm.begin(), result.pcm.begin() + compared, whole.begin() + frame * 4));
    }

    const std::string mp3 = MakeAudioFile("step.mp3", PitchStep(44100, 4) + " -c:a libmp3lame");
    ASSERT_EQ(codec->Open(mp3.c_str()), 1);
    struct PitchCase {
        uint32_t frame;
        double hertz;
    };
    for (PitchCase c :
         {PitchCase{22050, 440}, PitchCase{132300, 1000}, PitchCase{44100, 440}, PitchCase{100000, 1000}}) {
        SCOPED_TRACE(c.frame);
        DecodeResult result = DecodeRun(codec.get(), c.frame, kEngineBlock, 8820 * 4);
        ASSERT_EQ(result.pcm.size(), 8820u * 4);
        std::vector<uint8_t> head(result.pcm.begin(), result.pcm.begin() + 8820 * 4);
        EXPECT_NEAR(CrossingFrequency(head, 2, 44100), c.hertz, c.hertz * 0.03);
    }
    // Beyond the end: the run ends at once.
    DecodeResult beyond = DecodeRun(codec.get(), codec->GetLength() + 44100, kEngineBlock);
    EXPECT_TRUE(beyond.ended);
    EXPECT_LT(beyond.pcm.size(), 44100u * 4);
}

// A 600-byte frame into 400 bytes of room: 400 now, the other 200 first on the next call.
TEST(Decoder, PartialHandOverKeepsTheRestForTheNextCall) {
    const std::string path =
        MakeAudioFile("frames150.flac", MonoTone(44100, 1) + " -ac 2 -frame_size 150 -c:a flac");
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(path.c_str()), 1);
    uint32_t start = 99;
    ASSERT_NE(codec->Seek(0, &start), 0);
    EXPECT_EQ(start, 0u);
    uint8_t first[400];
    uint8_t second[400];
    AudioBlock block{first, sizeof first, 0, 0};
    int calls = 0;
    while (block.filled == 0 && calls++ < 10) ASSERT_EQ(codec->Decode(&block), 1);
    EXPECT_EQ(block.filled, 400u);
    block = AudioBlock{second, sizeof second, 0, 0};
    ASSERT_EQ(codec->Decode(&block), 1);
    EXPECT_EQ(block.filled, 200u);  // the rest of the frame, before any new packet
    ASSERT_EQ(codec->Decode(&block), 1);
    EXPECT_EQ(block.filled, 400u);  // the next frame fills the room
    EXPECT_EQ(block.last, 0);
    codec->Stop();

    // Whatever the block size, the stream is the same.
    const std::vector<uint8_t> reference = ReferencePcm(path);
    for (uint32_t size : {1u, 7u, 400u, 601u, kEngineBlock}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(SamePcm(DecodeRun(codec.get(), 0, size).pcm, reference));
    }
    // Frames larger than the output buffer, taken in pieces.
    const std::string tta = MakeAudioFile("tone48.tta", StereoTone(48000, 4) + " -c:a tta");
    ASSERT_EQ(codec->Open(tta.c_str()), 1);
    const std::vector<uint8_t> ttaReference = ReferencePcm(tta);
    for (uint32_t size : {4096u, 100000u, 250000u}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(SamePcm(DecodeRun(codec.get(), 0, size).pcm, ttaReference));
    }
}

TEST(Decoder, EndOfStreamSetsLastAndKeepsTheBlock) {
    const std::string path = MakeAudioFile("tone.ogg", StereoTone(44100, 4) + " -c:a libvorbis");
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(path.c_str()), 1);
    // No run yet: nothing to decode.
    std::vector<uint8_t> room(kEngineBlock, 0xAB);
    AudioBlock block{room.data(), kEngineBlock, 0, 0};
    EXPECT_EQ(codec->Decode(&block), 0);
    EXPECT_EQ(block.last, 1);
    EXPECT_EQ(block.filled, 0u);

    const size_t total = ReferencePcm(path).size();
    const uint32_t blockSize = 17000;  // the file does not end on a block boundary
    ASSERT_NE(total % blockSize, 0u);
    uint32_t start = 0;
    ASSERT_NE(codec->Seek(0, &start), 0);
    size_t delivered = 0;
    int32_t more = 1;
    block = AudioBlock{room.data(), blockSize, 0, 0};
    while (more) {
        block.filled = 0;
        while (more && block.filled < block.capacity) more = codec->Decode(&block);
        delivered += block.filled;
    }
    EXPECT_EQ(block.last, 1);
    EXPECT_EQ(delivered, total);
    // The last block holds the file's last samples: the delayed frames came out first.
    const std::vector<uint8_t> reference = ReferencePcm(path);
    ASSERT_GT(block.filled, 0u);
    EXPECT_TRUE(std::equal(room.begin(), room.begin() + block.filled, reference.end() - block.filled));
    // Further calls stay at the end and leave what the block holds.
    const uint32_t filled = block.filled;
    block.last = 0;
    EXPECT_EQ(codec->Decode(&block), 0);
    EXPECT_EQ(block.last, 1);
    EXPECT_EQ(block.filled, filled);
    codec->Stop();
    codec->Close();
    block.last = 0;
    EXPECT_EQ(codec->Decode(&block), 0);
    EXPECT_EQ(block.last, 1);
}

}  // namespace
