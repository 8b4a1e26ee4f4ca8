// Files as users' music folders hold them: low-rate mp3, single-frame FLAC, chained Ogg,
// damaged frames, WMA seeks, legacy Chinese tags, and names that lead to no file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "PluginFixtures.h"
#include "Sources.h"
#include "platform/text/Text.h"

namespace {

constexpr uint32_t kEngineBlock = 17640;

// The PCM of a run from frame, at most frames long, equals the whole run's from there.
void ExpectSeekIsExact(ICodec* codec, const std::vector<uint8_t>& whole, uint32_t frame, int channels,
                       size_t frames) {
    SCOPED_TRACE("seek to " + std::to_string(frame));
    const size_t frameBytes = 2u * channels;
    const size_t from = frame * frameBytes;
    ASSERT_LT(from, whole.size());
    const size_t length = std::min(frames * frameBytes, whole.size() - from);
    DecodeResult result = DecodeRun(codec, frame, kEngineBlock, length);
    EXPECT_EQ(result.startFrame, frame);
    ASSERT_GE(result.pcm.size(), length);
    result.pcm.resize(length);
    EXPECT_TRUE(
        SamePcm(result.pcm, std::vector<uint8_t>(whole.begin() + from, whole.begin() + from + length)));
}

// Two runs from frame 0, the second after a Stop: both the ffmpeg command's PCM.
void ExpectRunsFromTheStartMatchFfmpeg(ICodec* codec, const std::string& path) {
    const std::vector<uint8_t> reference = ReferencePcm(path);
    ASSERT_FALSE(reference.empty());
    for (int run = 0; run < 2; ++run) {
        DecodeResult result = DecodeRun(codec, 0, kEngineBlock);
        EXPECT_TRUE(result.ended);
        EXPECT_TRUE(SamePcm(result.pcm, reference)) << "run " << run;
    }
}

TEST(WildFiles, LowRateMp3PlaysFfmpegsPcmFromTheStartAndSeeksExactly) {
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    for (int rate : {8000, 11025, 16000, 22050, 24000}) {
        SCOPED_TRACE(rate);
        const std::string path =
            MakeAudioFile("low" + std::to_string(rate) + ".mp3", StereoTone(rate, 3) + " -c:a libmp3lame");
        ASSERT_EQ(codec->Open(path.c_str()), 1);
        ASSERT_EQ(codec->GetFormat()->nSamplesPerSec, static_cast<uint32_t>(rate));
        ExpectRunsFromTheStartMatchFfmpeg(codec.get(), path);
        const std::vector<uint8_t> whole = ReferencePcm(path);
        for (uint32_t frame : {1u, 577u, static_cast<uint32_t>(rate) + 123u, static_cast<uint32_t>(rate) * 2})
            ExpectSeekIsExact(codec.get(), whole, frame, 2, rate / 4);
        // Back to the start after a seek elsewhere.
        EXPECT_TRUE(SamePcm(DecodeRun(codec.get(), 0, kEngineBlock).pcm, whole));
    }
}

// A single FLAC frame holds up to 4608 samples; a file of one frame has nothing to seek in.
TEST(WildFiles, VeryShortFlacPlaysFfmpegsPcm) {
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    for (int samples : {1, 1000, 4000, 4608, 4609}) {
        SCOPED_TRACE(samples);
        const std::string path = MakeAudioFile(
            "short" + std::to_string(samples) + ".flac",
            StereoTone(44100, 1) + " -af atrim=end_sample=" + std::to_string(samples) + " -c:a flac");
        ASSERT_EQ(codec->Open(path.c_str()), 1);
        const std::vector<uint8_t> whole = ReferencePcm(path);
        ASSERT_EQ(whole.size(), samples * 4u);
        ExpectRunsFromTheStartMatchFfmpeg(codec.get(), path);
        if (samples > 1) ExpectSeekIsExact(codec.get(), whole, static_cast<uint32_t>(samples) / 2, 2, 4608);
    }
}

// Two Ogg Vorbis files one after the other, as streamed recordings are cut.
TEST(WildFiles, ChainedOggPlaysEveryPartWithTheWholeLength) {
    const std::vector<uint8_t> first =
        ReadFile(MakeAudioFile("part1.ogg", MonoTone(44100, 3) + " -ac 2 -c:a libvorbis"));
    const std::vector<uint8_t> second =
        ReadFile(MakeAudioFile("part2.ogg", StereoTone(44100, 2) + " -c:a libvorbis"));
    std::vector<uint8_t> chained = first;
    chained.insert(chained.end(), second.begin(), second.end());
    const std::string path = WriteFile("chained.ogg", chained);
    const std::vector<uint8_t> whole = ReferencePcm(path);
    ASSERT_NEAR(whole.size() / 4.0, 5 * 44100, 4410);  // the ffmpeg command plays both

    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(path.c_str()), 1);
    EXPECT_NEAR(codec->GetLength(), 5 * 44100, 4410);
    EXPECT_EQ(std::u16string(codec->GetInfo()), u"时长: 00:05");
    ExpectRunsFromTheStartMatchFfmpeg(codec.get(), path);
    // Into either part, and on to the end.
    ExpectSeekIsExact(codec.get(), whole, 44100, 2, 5 * 44100);
    ExpectSeekIsExact(codec.get(), whole, 4 * 44100, 2, 5 * 44100);

    // A file of one part keeps the container's figure.
    const std::string single = MakeAudioFile("part1.ogg", MonoTone(44100, 3) + " -ac 2 -c:a libvorbis");
    ASSERT_EQ(codec->Open(single.c_str()), 1);
    EXPECT_EQ(codec->GetLength(), 3u * 44100);
}

uint8_t Crc8(const uint8_t* bytes, size_t count) {
    uint8_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

// Zeros over the first mp3 frame header past the middle: the decoder refuses the frame.
size_t DamageMp3(std::vector<uint8_t>& bytes) {
    for (size_t i = bytes.size() / 2; i + 20 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xFB) {
            std::fill(bytes.data() + i, bytes.data() + i + 20, 0);
            return i;
        }
    }
    return 0;
}

// A FLAC frame header past the middle whose 20 bytes after it, its first subframe's header
// among them, are overwritten: the reader still finds the frame, the decoder refuses it.
size_t DamageFlac(std::vector<uint8_t>& bytes) {
    for (size_t i = bytes.size() / 2; i + 40 < bytes.size(); ++i) {
        if (bytes[i] != 0xFF || bytes[i + 1] != 0xF8) continue;
        const uint8_t lead = bytes[i + 4];  // the frame number, UTF-8 coded
        const size_t numberBytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const size_t headerBytes = 4 + numberBytes;  // block size and rate codes of 4608 and 44.1 kHz
        if (Crc8(&bytes[i], headerBytes) != bytes[i + headerBytes]) continue;
        std::fill(bytes.data() + i + headerBytes + 1, bytes.data() + i + headerBytes + 21, 0x80);
        return i;
    }
    return 0;
}

// Ones over 20 bytes in the middle of a TTA frame: an endless unary code, refused.
size_t DamageTta(std::vector<uint8_t>& bytes) {
    const size_t at = bytes.size() / 2;
    std::fill(bytes.data() + at, bytes.data() + at + 20, 0xFF);
    return at;
}

TEST(WildFiles, DamagedFramesArePassedOver) {
    struct Case {
        const char* name;
        std::string arguments;
        size_t (*damage)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"damaged.mp3", StereoTone(44100, 20) + " -c:a libmp3lame -b:a 128k", DamageMp3},
        {"damaged.flac", StereoTone(44100, 20) + " -c:a flac", DamageFlac},
        {"damaged.tta", StereoTone(44100, 20) + " -c:a tta", DamageTta},
    };
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = ReadFile(MakeAudioFile(std::string("intact-") + c.name, c.arguments));
        ASSERT_GT(c.damage(bytes), 0u);
        const std::string path = WriteFile(c.name, bytes);
        const size_t reference = ReferencePcm(path).size();
        ASSERT_GT(reference, 18u * 44100 * 4);  // ffmpeg drops no more than the damaged frame
        ASSERT_EQ(codec->Open(path.c_str()), 1);
        DecodeResult result = DecodeRun(codec.get(), 0, kEngineBlock);
        EXPECT_TRUE(result.ended);
        EXPECT_GE(result.pcm.size(), reference * 95 / 100) << "of " << reference;
        EXPECT_LE(result.pcm.size(), 20u * 44100 * 4 + 44100);
    }
    // Nothing but damage: the run ends after the bound of refused packets, having drained.
    std::vector<uint8_t> garbage = ReadFile(MakeAudioFile("intact-damaged.mp3", cases[0].arguments));
    for (size_t i = garbage.size() / 4; i < garbage.size(); i += 417)
        std::fill(garbage.data() + i, garbage.data() + std::min(i + 4, garbage.size()), 0);
    ASSERT_EQ(codec->Open(WriteFile("garbage.mp3", garbage).c_str()), 1);
    DecodeResult result = DecodeRun(codec.get(), 0, kEngineBlock);
    EXPECT_TRUE(result.ended);
    EXPECT_GE(result.pcm.size(), 4u * 44100 * 4);  // the intact first quarter
}

// WMA's timestamps are milliseconds and run ahead of its audio by the decoder's delay;
// seeks still land on the exact frame.
TEST(WildFiles, WmaSeeksAreExact) {
    struct Case {
        int rate;
        const char* codec;
    };
    for (Case c : {Case{44100, "wmav2"}, Case{22050, "wmav2"}, Case{44100, "wmav1"}}) {
        const int rate = c.rate;
        SCOPED_TRACE(std::to_string(rate) + " " + c.codec);
        const std::string path = MakeAudioFile("seek" + std::to_string(rate) + c.codec + ".wma",
                                               PitchStep(rate, 4) + " -c:a " + c.codec);
        CodecPtr codec = NewCodec();
        ASSERT_TRUE(codec);
        ASSERT_EQ(codec->Open(path.c_str()), 1);
        const std::vector<uint8_t> whole = ReferencePcm(path);
        // A seek before any run from the start, then the usual order.
        ExpectSeekIsExact(codec.get(), whole, static_cast<uint32_t>(rate) * 2 + 77, 2, rate / 2);
        EXPECT_TRUE(SamePcm(DecodeRun(codec.get(), 0, kEngineBlock).pcm, whole));
        const uint32_t r = static_cast<uint32_t>(rate);
        for (uint32_t frame : {r / 3, r, r + 2048, r * 3 + 1001})
            ExpectSeekIsExact(codec.get(), whole, frame, 2, rate / 2);
    }
}

// ID3 tags written byte by byte: the ffmpeg command writes only Unicode ones.
std::vector<uint8_t> Id3v1Tag(const std::string& title) {
    std::vector<uint8_t> tag(128, 0);
    std::memcpy(tag.data(), "TAG", 3);
    std::memcpy(tag.data() + 3, title.data(), std::min<size_t>(title.size(), 30));
    tag[127] = 255;  // no genre
    return tag;
}

// An ID3v2.3 tag with one TIT2 frame whose text is marked Latin-1.
std::vector<uint8_t> Id3v2Latin1Title(const std::string& title) {
    std::vector<uint8_t> frame = {'T', 'I', 'T', '2'};
    const uint32_t frameBytes = static_cast<uint32_t>(title.size() + 1);
    for (int shift : {24, 16, 8, 0}) frame.push_back(static_cast<uint8_t>(frameBytes >> shift));
    frame.insert(frame.end(), {0, 0, 0});  // flags, then the encoding: Latin-1
    frame.insert(frame.end(), title.begin(), title.end());
    std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0};
    const uint32_t size = static_cast<uint32_t>(frame.size());
    for (int shift : {21, 14, 7, 0}) tag.push_back(static_cast<uint8_t>((size >> shift) & 0x7F));
    tag.insert(tag.end(), frame.begin(), frame.end());
    return tag;
}

// Sets CADENZA2_TAG_CODEPAGE for one scope; null unsets it.
class TagCodePage {
public:
    explicit TagCodePage(const char* value) {
        if (value)
            setenv("CADENZA2_TAG_CODEPAGE", value, 1);
        else
            unsetenv("CADENZA2_TAG_CODEPAGE");
    }
    ~TagCodePage() { unsetenv("CADENZA2_TAG_CODEPAGE"); }
};

TEST(WildFiles, LegacyTagBytesReadInTheTagCodePage) {
    const std::string gbkTitle = "\xB2\xE2\xCA\xD4\xB1\xEA\xCC\xE2";  // 测试标题 in GBK
    const std::string latin1Cafe = "Caf\xE9 del Mar";
    const std::vector<uint8_t> audio =
        ReadFile(MakeAudioFile("untagged.mp3", MonoTone(44100, 2) + " -c:a libmp3lame -id3v2_version 0"));
    auto withId3v1 = [&](const std::string& title) {
        std::vector<uint8_t> bytes = audio;
        const std::vector<uint8_t> tag = Id3v1Tag(title);
        bytes.insert(bytes.end(), tag.begin(), tag.end());
        return bytes;
    };
    auto withId3v2 = [&](const std::string& title) {
        std::vector<uint8_t> bytes = Id3v2Latin1Title(title);
        bytes.insert(bytes.end(), audio.begin(), audio.end());
        return bytes;
    };
    struct Case {
        const char* what;
        const char* setting;
        std::vector<uint8_t> file;
        std::u16string title;
    };
    const Case cases[] = {
        {"GBK in ID3v1", nullptr, withId3v1(gbkTitle), u"测试标题"},
        {"GBK in an ID3v2 Latin-1 frame", nullptr, withId3v2(gbkTitle), u"测试标题"},
        {"Latin-1 in an ID3v2 Latin-1 frame", nullptr, withId3v2(latin1Cafe), u"Café del Mar"},
        {"Latin-1 in ID3v1", nullptr, withId3v1(latin1Cafe), u"Café del Mar"},
        {"ASCII", nullptr, withId3v2("Evening"), u"Evening"},
        {"GBK in ID3v1, 936 set", "936", withId3v1(gbkTitle), u"测试标题"},
        {"Latin-1 in ID3v1 with 1252", "1252", withId3v1(latin1Cafe), u"Café del Mar"},
        {"CP1252 punctuation in ID3v1", "1252", withId3v1("\x93Hi\x94"), u"\u201CHi\u201D"},
        {"GBK in ID3v2 Latin-1 with 1252", "1252", withId3v2(gbkTitle), u"²âÊÔ±êÌâ"},
        {"GBK in ID3v2 Latin-1, as FFmpeg gives it", "0", withId3v2(gbkTitle), u"²âÊÔ±êÌâ"},
        {"GBK in ID3v1, as FFmpeg gives it", "0", withId3v1(gbkTitle),
         u"\uFFFD\uFFFD\uFFFD\u0531\uFFFD\uFFFD\uFFFD"},
        {"not a number: the default", "GBK", withId3v1(gbkTitle), u"测试标题"},
    };
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TagCodePage setting(c.setting);
        ASSERT_EQ(codec->Open(WriteFile("legacy.mp3", c.file).c_str()), 1);
        EXPECT_EQ(std::u16string(codec->GetInfo()), u"标题: " + c.title + u"\r\n时长: 00:02")
            << Utf16ToUtf8(codec->GetInfo());
    }
    // Vorbis comments are Unicode by definition: Latin-1 looking text stays as it is.
    const std::string ogg =
        MakeAudioFile("latin1-look.ogg", MonoTone(44100, 2) + " -metadata title=²âÊÔ±êÌâ -c:a libvorbis");
    ASSERT_EQ(codec->Open(ogg.c_str()), 1);
    EXPECT_EQ(std::u16string(codec->GetInfo()), u"标题: ²âÊÔ±êÌâ\r\n时长: 00:02");
}

// Runs Open on another thread; false when it has not returned within the guard time (the
// thread is then left behind: the test has failed anyway).
bool OpenReturns(const std::string& path, int32_t* opened) {
    struct Shared {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        int32_t result = -1;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, path] {
        CodecPtr codec = NewCodec();
        const int32_t result = codec ? codec->Open(path.c_str()) : -1;
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->result = result;
        shared->finished = true;
        shared->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(shared->lock);
    const bool finished =
        shared->done.wait_for(hold, std::chrono::seconds(10), [&] { return shared->finished; });
    *opened = shared->result;
    return finished;
}

TEST(WildFiles, NamesThatLeadToNoFileAreRefusedAtOnce) {
    const std::string fifo = ScratchFolder() + "/x.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = ScratchFolder() + "/z.mp3";
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    const std::string fifoLink = ScratchFolder() + "/y.mp3";
    ASSERT_EQ(symlink(fifo.c_str(), fifoLink.c_str()), 0);
    // A playlist named like music that names the FIFO: FFmpeg opens no file of its own.
    const std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + fifo + "\n#EXT-X-ENDLIST\n";
    const std::string playlist = WriteFile("list.mp3", std::vector<uint8_t>(text.begin(), text.end()));
    for (const std::string& path : {fifo, zero, fifoLink, playlist}) {
        SCOPED_TRACE(path);
        int32_t opened = -1;
        EXPECT_TRUE(OpenReturns(path, &opened)) << "Open blocked";
        EXPECT_EQ(opened, 0);
    }
}

// Bytes this process has read from files so far, as the kernel counts them.
int64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// A huge file of zeros named like music: Open gives up after reading a bounded part.
TEST(WildFiles, HugeFileOfZerosIsGivenUpAfterABoundedRead) {
    const std::string path = WriteFile("zeros.mp3", {});
    ASSERT_EQ(truncate(path.c_str(), off_t{200} << 20), 0);
    CodecPtr codec = NewCodec();
    ASSERT_TRUE(codec);
    const int64_t before = BytesReadSoFar();
    ASSERT_GE(before, 0);
    EXPECT_EQ(codec->Open(path.c_str()), 0);
    EXPECT_LT(BytesReadSoFar() - before, int64_t{40} << 20);
}

}  // namespace
