// The second decoder library on a file of every extension it lists: made by the ffmpeg
// command where it can write the format, by mpcenc for Musepack, and written here for DSD.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "PluginFixtures.h"
#include "Sources.h"

namespace {

constexpr uint32_t kEngineBlock = 17640;

void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void PutBe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// One second of 1-bit DSD64 per channel from a first-order sigma-delta modulator: 1 kHz on
// the left, 1.5 kHz on the right. Bits in time order, one vector per channel.
std::vector<std::vector<bool>> DsdTone(double seconds) {
    const int rate = 2822400;
    const size_t bits = static_cast<size_t>(seconds * rate);
    std::vector<std::vector<bool>> channels(2, std::vector<bool>(bits));
    const double frequencies[2] = {1000.0, 1500.0};
    for (int c = 0; c < 2; ++c) {
        double integrator = 0.0;
        for (size_t i = 0; i < bits; ++i) {
            const double x = 0.5 * std::sin(2.0 * M_PI * frequencies[c] * static_cast<double>(i) / rate);
            const bool one = integrator >= 0.0;
            channels[c][i] = one;
            integrator += x - (one ? 1.0 : -1.0);
        }
    }
    return channels;
}

// A DSF file: blocks of 4096 bytes per channel, least significant bit first.
std::vector<uint8_t> DsfFile(const std::vector<std::vector<bool>>& channels) {
    const uint64_t bits = channels[0].size();
    const uint64_t blockBytes = 4096;
    const uint64_t blocks = (bits / 8 + blockBytes - 1) / blockBytes;
    const uint64_t dataBytes = blocks * blockBytes * channels.size();
    std::vector<uint8_t> out;
    PutTag(out, "DSD ");
    PutLe(out, 28, 8);
    PutLe(out, 28 + 52 + 12 + dataBytes, 8);
    PutLe(out, 0, 8);  // no metadata
    PutTag(out, "fmt ");
    PutLe(out, 52, 8);
    PutLe(out, 1, 4);        // format version
    PutLe(out, 0, 4);        // raw DSD
    PutLe(out, 2, 4);        // stereo
    PutLe(out, 2, 4);        // channels
    PutLe(out, 2822400, 4);  // bits per second per channel
    PutLe(out, 1, 4);        // least significant bit first
    PutLe(out, bits, 8);
    PutLe(out, blockBytes, 4);
    PutLe(out, 0, 4);
    PutTag(out, "data");
    PutLe(out, 12 + dataBytes, 8);
    for (uint64_t b = 0; b < blocks; ++b) {
        for (const auto& channel : channels) {
            for (uint64_t byte = 0; byte < blockBytes; ++byte) {
                uint8_t value = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const uint64_t at = (b * blockBytes + byte) * 8 + bit;
                    if (at < bits && channel[at]) value |= static_cast<uint8_t>(1u << bit);
                }
                out.push_back(value);
            }
        }
    }
    return out;
}

// A DSDIFF file: bytes interleaved by channel, most significant bit first.
std::vector<uint8_t> DffFile(const std::vector<std::vector<bool>>& channels) {
    const uint64_t bytes = channels[0].size() / 8;
    std::vector<uint8_t> prop;
    PutTag(prop, "SND ");
    PutTag(prop, "FS  ");
    PutBe(prop, 4, 8);
    PutBe(prop, 2822400, 4);
    PutTag(prop, "CHNL");
    PutBe(prop, 2 + 4 * 2, 8);
    PutBe(prop, 2, 2);
    PutTag(prop, "SLFT");
    PutTag(prop, "SRGT");
    PutTag(prop, "CMPR");
    PutBe(prop, 4 + 1 + 14 + 1, 8);  // "DSD ", a counted name, padded to even
    PutTag(prop, "DSD ");
    prop.push_back(14);
    const char* name = "not compressed";
    prop.insert(prop.end(), name, name + 14);
    prop.push_back(0);
    std::vector<uint8_t> body;
    PutTag(body, "DSD ");
    PutTag(body, "FVER");
    PutBe(body, 4, 8);
    PutBe(body, 0x01050000, 4);
    PutTag(body, "PROP");
    PutBe(body, prop.size(), 8);
    body.insert(body.end(), prop.begin(), prop.end());
    PutTag(body, "DSD ");
    PutBe(body, bytes * 2, 8);
    for (uint64_t byte = 0; byte < bytes; ++byte) {
        for (const auto& channel : channels) {
            uint8_t value = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (channel[byte * 8 + bit]) value |= static_cast<uint8_t>(0x80u >> bit);
            body.push_back(value);
        }
    }
    std::vector<uint8_t> out;
    PutTag(out, "FRM8");
    PutBe(out, body.size(), 8);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Makes a file of the case's kind and returns its path; empty when it cannot be made here.
using MakeFile = std::string (*)(const std::string& name);

std::string ByMpcenc(const std::string& name) {
    const std::string wav = MakeAudioFile(name + ".wav", StereoTone(44100, 4) + " -c:a pcm_s16le");
    const std::string path = ScratchFolder() + "/" + name;
    const std::string command = "mpcenc --silent --overwrite '" + wav + "' '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? path : std::string();
}
std::string ByHandDsf(const std::string& name) {
    return WriteFile(name, DsfFile(DsdTone(1.0)));
}
std::string ByHandDff(const std::string& name) {
    return WriteFile(name, DffFile(DsdTone(1.0)));
}

struct FormatCase {
    const char* name;
    std::string ffmpegArguments;  // used when make is null
    MakeFile make;
    std::string referenceArguments;  // the resampling the plug-in does, for the ffmpeg command
    uint32_t rate;
    uint16_t channels;
    // How far the length the host shows may be from what decodes, in seconds.
    double lengthSlack = 0.1;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
    return out << c.name;
}

class ExtraDecodesLikeFfmpeg : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ExtraDecodesLikeFfmpeg, SameBytesAsTheFfmpegCommand) {
    const FormatCase& c = GetParam();
    const std::string path = c.make ? c.make(c.name) : MakeAudioFile(c.name, c.ffmpegArguments);
    ASSERT_FALSE(path.empty()) << "could not make " << c.name;
    CodecPtr codec = NewCodec(ExtraPlugin());
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(path.c_str()), 1);
    const WAVEFORMATEX* format = codec->GetFormat();
    EXPECT_EQ(format->wFormatTag, 1);
    EXPECT_EQ(format->wBitsPerSample, 16);
    EXPECT_EQ(format->nChannels, c.channels);
    EXPECT_EQ(format->nSamplesPerSec, c.rate);

    const std::vector<uint8_t> reference = ReferencePcm(path, c.referenceArguments);
    ASSERT_FALSE(reference.empty());
    for (int run = 0; run < 2; ++run) {
        DecodeResult result = DecodeRun(codec.get(), 0, kEngineBlock);
        ASSERT_TRUE(result.seekOk);
        EXPECT_TRUE(result.ended);
        EXPECT_TRUE(SamePcm(result.pcm, reference)) << "run " << run;
    }
    const double frames = static_cast<double>(reference.size()) / (c.channels * 2);
    EXPECT_NEAR(codec->GetLength(), frames, c.rate * c.lengthSlack);
    // A seek lands where it was asked, on a frame of the file.
    uint32_t landed = 0;
    EXPECT_EQ(codec->Seek(c.rate / 2, &landed), 1);
    EXPECT_EQ(landed, c.rate / 2);
    codec->Stop();
    codec->Close();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ExtraDecodesLikeFfmpeg,
    ::testing::Values(
        FormatCase{"aac.m4a", StereoTone(44100, 4) + " -c:a aac -b:a 128k", nullptr, "", 44100, 2},
        FormatCase{"alac.m4a", StereoTone(44100, 4) + " -c:a alac -sample_fmt s16p", nullptr, "", 44100, 2},
        FormatCase{"book.m4b", MonoTone(22050, 3) + " -c:a aac -f ipod", nullptr, "", 22050, 1},
        FormatCase{"tone.aac", StereoTone(48000, 4) + " -c:a aac", nullptr, "", 48000, 2},
        FormatCase{"tone.opus", StereoTone(48000, 4) + " -c:a libopus", nullptr, "", 48000, 2},
        FormatCase{"tone.oga", StereoTone(44100, 4) + " -c:a flac", nullptr, "", 44100, 2},
        FormatCase{"tone.wav", StereoTone(44100, 4) + " -c:a pcm_s16le", nullptr, "", 44100, 2},
        FormatCase{"mono.wav", MonoTone(8000, 3) + " -c:a pcm_u8", nullptr, "", 8000, 1},
        FormatCase{"tone.aif", StereoTone(44100, 4) + " -c:a pcm_s16be", nullptr, "", 44100, 2},
        FormatCase{"tone.aiff", StereoTone(48000, 4) + " -c:a pcm_s24be", nullptr, "", 48000, 2},
        FormatCase{"tone.wv", StereoTone(44100, 4) + " -c:a wavpack", nullptr, "", 44100, 2},
        FormatCase{"tone.mka", StereoTone(44100, 4) + " -c:a libvorbis", nullptr, "", 44100, 2},
        FormatCase{"tone.ac3", StereoTone(48000, 4) + " -c:a ac3", nullptr, "", 48000, 2},
        // FFmpeg's Musepack reader counts the length in whole packets of 64 frames, rounded
        // down: up to 1.67 s short at 44.1 kHz.
        FormatCase{"tone.mpc", "", &ByMpcenc, "", 44100, 2, 1.7},
        // DSD comes out of FFmpeg at 352.8 kHz; the plug-in hands over 48 kHz.
        FormatCase{"tone.dsf", "", &ByHandDsf, "-ar 48000", 48000, 2},
        FormatCase{"tone.dff", "", &ByHandDff, "-ar 48000", 48000, 2}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(ExtraDecoder, ListsItsOwnExtensionsAndModule) {
    CodecPtr codec = NewCodec(ExtraPlugin());
    ASSERT_TRUE(codec);
    std::vector<std::u16string> listed;
    for (const char16_t* const* e = codec->GetExtensions(); *e; ++e) listed.emplace_back(*e);
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"m4a", u"m4b", u"aac", u"opus", u"oga", u"wav", u"aif",
                                                   u"aiff", u"wv", u"mka", u"ac3", u"mpc", u"dsf", u"dff"}));
    EXPECT_EQ(codec->GetModule(), ExtraPlugin().module());
    EXPECT_NE(codec->GetModule(), Plugin().module());
}

// More than two channels and more than 48 kHz come out as 48 kHz stereo, as from avplug.
TEST(ExtraDecoder, SurroundAndHighRatesPlayAs48kStereo) {
    const std::string path = MakeAudioFile("surround96.wav", SixChannelTone(96000, 2) + " -c:a pcm_s16le");
    CodecPtr codec = NewCodec(ExtraPlugin());
    ASSERT_TRUE(codec);
    ASSERT_EQ(codec->Open(path.c_str()), 1);
    EXPECT_EQ(codec->GetFormat()->nChannels, 2);
    EXPECT_EQ(codec->GetFormat()->nSamplesPerSec, 48000u);
    const DecodeResult result = DecodeRun(codec.get(), 0, kEngineBlock);
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.pcm.size(), 2u * 48000 * 2 * 2);
}

}  // namespace
