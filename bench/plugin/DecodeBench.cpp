// Decodes the same files three ways in one run and prints times realtime:
//   ICodec  the plug-in, into blocks of the engine's size (17640 bytes)
//   direct  FFmpeg's own read/decode/convert loop, linked directly: the library's speed
//   mpg123  the mpg123 command, for the mp3 file
// and the ratio of ICodec's speed to the direct loop's (the target is at least 0.95).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ICodec.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSeconds = 60;
// The odd count gives Median a true middle value: of 11 sorted times it takes index 5, with five
// on either side.
constexpr int kRepeats = 11;
// At 44100 Hz, 16-bit stereo, one block holds 4410 sample pairs, a tenth of a second of sound.
constexpr uint32_t kEngineBlock = 17640;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Bytes of PCM so that the work cannot be optimised away and the two ways can be compared.
struct Decoded {
    // Both values stay 0 when the file could not be opened.
    uint64_t bytes = 0;
    double seconds = 0;
};

// Times the whole life of a file in the plug-in, from Open through Close, because DecodeDirectly
// also counts its opening and freeing. The codec belongs to the caller and is used again for the
// next run, so each run must leave it closed.
Decoded DecodeWithICodec(ICodec* codec, const std::string& path) {
    Decoded result;
    const Clock::time_point start = Clock::now();
    if (!codec->Open(path.c_str())) return result;
    uint32_t first = 0;
    codec->Seek(0, &first);
    std::vector<uint8_t> room(kEngineBlock);
    // The block only points into room, so room must outlive the loop and must not be resized.
    AudioBlock block{room.data(), kEngineBlock, 0, 0};
    int32_t more = 1;
    while (more) {
        // The inner loop calls Decode until the block is full or the codec reports the end, as an
        // engine filling fixed blocks would. The count is reset before each block and added after
        // the inner loop, so the last, partly filled block is still counted.
        block.filled = 0;
        while (more && block.filled < block.capacity) more = codec->Decode(&block);
        result.bytes += block.filled;
    }
    codec->Stop();
    codec->Close();
    result.seconds = SecondsSince(start);
    return result;
}

// The plain FFmpeg loop: demux, decode, convert to 16-bit interleaved at most 48 kHz stereo.
Decoded DecodeDirectly(const std::string& path) {
    Decoded result;
    const Clock::time_point start = Clock::now();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) return result;
    // Reads some packets ahead to fill in stream parameters that the header alone may not give;
    // the decoder is set up from them below.
    avformat_find_stream_info(format, nullptr);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const AVCodec* decoder = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(context, format->streams[stream]->codecpar);
    // Packet timestamps count in the stream's time base. The decoder needs it to correct them when
    // it drops samples, such as an encoder's padding.
    context->pkt_timebase = format->streams[stream]->time_base;
    avcodec_open2(context, decoder, nullptr);
    AVChannelLayout out{};
    // Mono stays mono and six channels become two. The rate is capped in the same way: 96000 Hz
    // becomes 48000, while 44100 stays. The byte counts of the two ways agree only if the plug-in
    // applies the same limits.
    av_channel_layout_default(&out, std::min(context->ch_layout.nb_channels, 2));
    const int outRate = std::min(context->sample_rate, 48000);
    SwrContext* resampler = nullptr;
    swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, outRate, &context->ch_layout,
                        context->sample_fmt, context->sample_rate, 0, nullptr);
    swr_init(resampler);
    std::vector<uint8_t> pcm(192000);
    // Counted in samples per channel, as swr_convert expects: 192000 bytes hold 48000 stereo
    // samples, at least one second at the highest output rate, or 96000 mono ones.
    const int capacity = static_cast<int>(pcm.size()) / (out.nb_channels * 2);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Takes every frame the decoder has ready, since one packet may yield none or several. Both
    // "needs more input" and "end of stream" are non-zero results and end the loop.
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            uint8_t* target = pcm.data();
            const int got = swr_convert(resampler, &target, capacity,
                                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            // swr_convert returns samples per channel, so 1152 stereo samples count as 1152 * 2 *
            // 2 = 4608 bytes. A negative result is an error and adds nothing.
            if (got > 0) result.bytes += static_cast<uint64_t>(got) * out.nb_channels * 2;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        // A file may carry other streams, such as a cover picture; their packets are passed over.
        // Each packet is released either way, because av_read_frame hands out a new reference
        // every time.
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0) drain();
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended, so the last drain also gets the
    // frames it was still holding back.
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    result.seconds = SecondsSince(start);
    return result;
}

// Includes starting the shell and the program. A failed command gives 0, which main takes as "no
// figure" when it is the median.
double TimeCommand(const std::string& command) {
    const Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0) return 0;
    return SecondsSince(start);
}

// Takes a copy, so the caller's order stays as it was. With an even count it returns the upper of
// the two middle values. The list must not be empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/c2bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    // A minute of stereo pink noise: a dense signal that keeps every decoder busy.
    const std::string source = "-filter_complex 'anoisesrc=d=" + std::to_string(kSeconds) +
                               ":c=pink:r=44100:a=0.25:seed=1[l];"
                               "anoisesrc=d=" +
                               std::to_string(kSeconds) +
                               ":c=pink:r=44100:a=0.25:seed=2[r];[l][r]amerge=inputs=2'";
    struct File {
        const char* name;
        const char* codec;
    };
    // The extension makes ffmpeg choose the container, and it also decides below whether mpg123 is
    // timed.
    const File files[] = {{"noise.mp3", "-c:a libmp3lame -b:a 192k"},
                          {"noise.wma", "-c:a wmav2 -b:a 192k"},
                          {"noise.ogg", "-c:a libvorbis -q:a 5"},
                          {"noise.tta", "-c:a tta"},
                          {"noise.flac", "-c:a flac"}};

    ICodec* codec = nullptr;
    if (!CreateCodec(&codec)) {
        std::fprintf(stderr, "the plug-in cannot load FFmpeg\n");
        return 1;
    }
    // Silences the FFmpeg libraries inside this process so that their messages do not break up the
    // table.
    av_log_set_level(AV_LOG_QUIET);
    std::printf("%-11s %12s %12s %12s %14s\n", "file", "ICodec x rt", "direct x rt", "mpg123 x rt",
                "ICodec/direct");
    for (const File& file : files) {
        const std::string path = folder + "/" + file.name;
        const std::string make = "ffmpeg -nostdin -y -v error " + source + " " + file.codec + " " + path;
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "ffmpeg could not make %s\n", file.name);
            // One encoder missing from ffmpeg costs only its own row.
            continue;
        }
        std::vector<double> viaCodec, direct, viaMpg123;
        uint64_t codecBytes = 0, directBytes = 0;
        for (int i = 0; i < kRepeats; ++i) {  // interleaved, so that both see the same machine
            Decoded a = DecodeWithICodec(codec, path);
            Decoded b = DecodeDirectly(path);
            viaCodec.push_back(a.seconds);
            direct.push_back(b.seconds);
            // Each repeat overwrites the counts, so the comparison in the table is that of the
            // last pair of runs.
            codecBytes = a.bytes;
            directBytes = b.bytes;
            if (std::string(file.name).ends_with(".mp3")) {
                viaMpg123.push_back(TimeCommand("mpg123 -q -s " + path + " > /dev/null"));
            }
        }
        const double codecTime = Median(viaCodec);
        const double directTime = Median(direct);
        char mpg123[32] = "-";
        if (!viaMpg123.empty() && Median(viaMpg123) > 0)
            std::snprintf(mpg123, sizeof mpg123, "%.1f", kSeconds / Median(viaMpg123));
        // Speed is the inverse of time, so the ratio of speeds is direct time over plug-in time:
        // 0.19 s direct and 0.20 s through the plug-in give 0.95. A minute decoded in 0.20 s is
        // 300 times realtime.
        std::printf("%-11s %12.1f %12.1f %12s %14.3f%s\n", file.name, kSeconds / codecTime,
                    kSeconds / directTime, mpg123, directTime / codecTime,
                    codecBytes == directBytes ? "" : "  (PCM sizes differ)");
    }
    FreeCodec(codec);
    std::filesystem::remove_all(folder);
    return 0;
}
