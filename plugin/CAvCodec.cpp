#include "plugin/CAvCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "plugin/PluginModule.h"
#include "plugin/TagText.h"

namespace {

const char16_t* const kExtensions[] = {u"mp3", u"wma", u"ogg", u"tta", u"flac", u"ape", nullptr};

constexpr int64_t kMicroseconds = 1000000;
constexpr int64_t kSeekPrerollUs = 100000;

struct TagLabel {
    const char* key;
    const char16_t* label;
};
const TagLabel kTagLabels[] = {
    {"title", u"标题: "},
    {"artist", u"歌手: "},
    {"album", u"专辑: "},
};

// a * b / c without overflow for the sizes met here (durations, rates, time bases).
int64_t ScaleTime(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    return static_cast<int64_t>(static_cast<__int128>(a) * b / c);
}

std::u16string TwoDigits(int64_t value) {
    std::u16string text = WideFromInt(value);
    if (text.size() < 2) text.insert(text.begin(), u'0');
    return text;
}

// FFmpeg opens what it is given as a URL; the plug-in only ever opens local files.
std::string FileUrlOf(const char* path) {
    std::string hostPath = path;
    if (path[0] == '\\') hostPath = HostPathOf(Utf8ToUtf16(path));
    return "file:" + hostPath;
}

}  // namespace

CAvCodec::CAvCodec(std::unique_ptr<CAvLibraries> libraries) : libraries_(std::move(libraries)) {}

CAvCodec::~CAvCodec() {
    Close();
}

HMODULE CAvCodec::GetModule() {
    return PluginModule();
}

const char16_t* const* CAvCodec::GetExtensions() {
    return kExtensions;
}

int32_t CAvCodec::Open(const char* path) {
    Close();
    if (!path || !path[0]) return 0;
    // 1-2. Open and analyse the file.
    if (!OpenFile(path)) return 0;
    // The audio stream first: the info text reads tags that may sit on it.
    audioStream_ = FindAudioStream();
    // The info text.
    const int64_t durationUs = DurationMicroseconds();
    BuildInfoText(durationUs);
    if (audioStream_ < 0) {
        Close();
        return 0;
    }
    // The decoder.
    if (!OpenDecoder()) {
        Close();
        return 0;
    }
    // The format record: what Decode delivers.
    if (!SetUpConversion()) {
        Close();
        return 0;
    }
    // Length and bit rate.
    const int64_t frames = ScaleTime(durationUs, format_.nSamplesPerSec, kMicroseconds);
    length_ = static_cast<uint32_t>(std::clamp<int64_t>(frames, 0, std::numeric_limits<uint32_t>::max()));
    int64_t bitRate = codecContext_->bit_rate > 0 ? codecContext_->bit_rate : formatContext_->bit_rate;
    bitRate_ = static_cast<int32_t>(std::clamp<int64_t>(bitRate, 0, std::numeric_limits<int32_t>::max()));
    // The output buffer and the frame record, reused by every Decode.
    output_ = std::make_unique<uint8_t[]>(kOutputBytes);
    frame_ = MakeAvPtr(av().av_frame_alloc(), av().av_frame_free);
    if (!frame_) {
        Close();
        return 0;
    }
    pending_ = 0;
    return 1;
}

bool CAvCodec::OpenFile(const char* path) {
    const std::string url = FileUrlOf(path);
    AVDictionary* options = nullptr;
    av().av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    const int opened = av().avformat_open_input(&context, url.c_str(), nullptr, &options);
    av().av_dict_free(&options);
    if (opened != 0) return false;  // FFmpeg has freed the context
    formatContext_ = MakeAvPtr(context, av().avformat_close_input);
    if (av().avformat_find_stream_info(context, nullptr) < 0) {
        formatContext_.reset();
        return false;
    }
    return true;
}

int CAvCodec::FindAudioStream() const {
    for (unsigned i = 0; i < formatContext_->nb_streams; ++i) {
        if (formatContext_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return static_cast<int>(i);
    }
    return -1;
}

// The container's duration, else the audio stream's own; 0 when neither is known.
int64_t CAvCodec::DurationMicroseconds() const {
    if (formatContext_->duration != AV_NOPTS_VALUE && formatContext_->duration > 0)
        return formatContext_->duration;
    if (audioStream_ < 0) return 0;
    const AVStream* stream = formatContext_->streams[audioStream_];
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0) return 0;
    return ScaleTime(stream->duration, int64_t{stream->time_base.num} * kMicroseconds, stream->time_base.den);
}

void CAvCodec::BuildInfoText(int64_t durationUs) {
    info_.clear();
    const AVDictionary* streamTags =
        audioStream_ >= 0 ? formatContext_->streams[audioStream_]->metadata : nullptr;
    for (const TagLabel& tag : kTagLabels) {
        const AVDictionaryEntry* entry = av().av_dict_get(formatContext_->metadata, tag.key, nullptr, 0);
        if (!entry && streamTags) entry = av().av_dict_get(streamTags, tag.key, nullptr, 0);
        if (!entry) continue;
        if (!info_.empty()) info_ += u"\r\n";
        info_ += tag.label;
        info_ += WideTagText(av(), entry->value);
    }
    const int64_t seconds = durationUs / kMicroseconds;
    if (!info_.empty()) info_ += u"\r\n";
    info_ += u"时长: ";
    info_ += TwoDigits(seconds / 60);
    info_ += u":";
    info_ += TwoDigits(seconds % 60);
}

bool CAvCodec::OpenDecoder() {
    const AVStream* stream = formatContext_->streams[audioStream_];
    decoder_ = av().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder_) return false;
    codecContext_ = MakeAvPtr(av().avcodec_alloc_context3(decoder_), av().avcodec_free_context);
    if (!codecContext_) return false;
    if (av().avcodec_parameters_to_context(codecContext_.get(), stream->codecpar) < 0) return false;
    // Frame timestamps in the stream's units, as seeking relies on.
    codecContext_->pkt_timebase = stream->time_base;
    return av().avcodec_open2(codecContext_.get(), decoder_, nullptr) >= 0;
}

bool CAvCodec::SetUpConversion() {
    const int rate = codecContext_->sample_rate;
    const int channels = codecContext_->ch_layout.nb_channels;
    if (rate <= 0 || channels <= 0) return false;
    // At most two channels and 48 kHz: what the wave output takes.
    const uint16_t outChannels = static_cast<uint16_t>(std::min(channels, 2));
    const uint32_t outRate = static_cast<uint32_t>(std::min(rate, kMaxRate));
    format_.wFormatTag = WAVE_FORMAT_PCM;
    format_.nChannels = outChannels;
    format_.nSamplesPerSec = outRate;
    format_.nBlockAlign = static_cast<uint16_t>(outChannels * 2);
    format_.nAvgBytesPerSec = outRate * format_.nBlockAlign;
    format_.wBitsPerSample = 16;
    format_.cbSize = 0;
    // Some decoders only tell their sample format with the first frame.
    if (codecContext_->sample_fmt == AV_SAMPLE_FMT_NONE) return true;
    return ConfigureResampler(codecContext_->ch_layout, codecContext_->sample_fmt, rate);
}

bool CAvCodec::ConfigureResampler(const AVChannelLayout& layout, int format, int rate) {
    resampler_.reset();
    av().av_channel_layout_uninit(&resamplerLayout_);
    if (av().av_channel_layout_copy(&resamplerLayout_, &layout) < 0) return false;
    resamplerFormat_ = format;
    resamplerRate_ = rate;

    AVChannelLayout input{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av().av_channel_layout_default(&input, layout.nb_channels);
    } else if (av().av_channel_layout_copy(&input, &layout) < 0) {
        return false;
    }
    AVChannelLayout output{};
    av().av_channel_layout_default(&output, format_.nChannels);
    SwrContext* resampler = nullptr;
    int result = av().swr_alloc_set_opts2(&resampler, &output, AV_SAMPLE_FMT_S16,
                                          static_cast<int>(format_.nSamplesPerSec), &input,
                                          static_cast<AVSampleFormat>(format), rate, 0, nullptr);
    av().av_channel_layout_uninit(&input);
    av().av_channel_layout_uninit(&output);
    if (result < 0 || !resampler) return false;
    resampler_ = MakeAvPtr(resampler, av().swr_free);
    if (av().swr_init(resampler) < 0) {
        resampler_.reset();
        return false;
    }
    slicePlanes_.assign(static_cast<size_t>(std::max(layout.nb_channels, 1)), nullptr);
    return true;
}

void CAvCodec::Close() {
    EndRun();
    output_.reset();
    frame_.reset();
    resampler_.reset();
    if (libraries_) av().av_channel_layout_uninit(&resamplerLayout_);
    resamplerFormat_ = -1;
    resamplerRate_ = 0;
    decoder_ = nullptr;
    codecContext_.reset();
    formatContext_.reset();
    audioStream_ = -1;
    format_ = {};
    length_ = 0;
    bitRate_ = 0;
}

uint32_t CAvCodec::GetLength() {
    return length_;
}

const WAVEFORMATEX* CAvCodec::GetFormat() {
    return &format_;
}

int32_t CAvCodec::GetBitRate() {
    return bitRate_;
}

const char16_t* CAvCodec::GetInfo() {
    return info_.c_str();
}

int32_t CAvCodec::Seek(uint32_t frame, uint32_t* out) {
    if (!formatContext_ || !codecContext_ || format_.nSamplesPerSec == 0) return 0;
    EndRun();
    // The start in microseconds from the file's start.
    int64_t timestamp = ScaleTime(frame, kMicroseconds, format_.nSamplesPerSec);
    if (formatContext_->start_time != AV_NOPTS_VALUE) timestamp += formatContext_->start_time;
    // Land a little before the start, so that decoders that build on earlier frames
    // (mp3's bit reservoir) are primed; the frames before the start are skipped.
    // When the demuxer cannot seek there (some fail near the end once they have met it),
    // the run starts from the file's start and decodes its way to the frame.
    const int64_t fileStart = formatContext_->start_time != AV_NOPTS_VALUE ? formatContext_->start_time : 0;
    if (frame > 0) timestamp = std::max(timestamp - kSeekPrerollUs, fileStart);
    AVFormatContext* file = formatContext_.get();
    if (av().av_seek_frame(file, -1, timestamp, AVSEEK_FLAG_BACKWARD) < 0 &&
        av().av_seek_frame(file, -1, timestamp, 0) < 0) {
        av().av_seek_frame(file, -1, fileStart, AVSEEK_FLAG_BACKWARD);
    }
    // Forget what the decoder and the resampler hold from before.
    av().avcodec_flush_buffers(codecContext_.get());
    if (resampler_ && av().swr_init(resampler_.get()) < 0) resampler_.reset();
    if (out) *out = frame;
    // A fresh packet record for the run.
    packet_ = MakeAvPtr(av().av_packet_alloc(), av().av_packet_free);
    if (!packet_) return 0;
    pending_ = 0;
    seekTargetFrame_ = frame;
    awaitingFirstFrame_ = frame > 0;
    return 1;
}

void CAvCodec::Stop() {
    EndRun();
}

void CAvCodec::EndRun() {
    packet_.reset();
    if (frame_) av().av_frame_unref(frame_.get());
    pending_ = 0;
    packetInProgress_ = false;
    frameInProgress_ = false;
    frameOffset_ = 0;
    draining_ = false;
    resamplerFlushed_ = false;
    ended_ = false;
    seekTargetFrame_ = 0;
    skipInputSamples_ = 0;
    awaitingFirstFrame_ = false;
}

int32_t CAvCodec::Decode(AudioBlock* block) {
    if (!block) return 0;
    if (!packet_ || !block->data) {  // no decoding run
        block->last = 1;
        return 0;
    }
    if (ended_) {  // the run stays at its end (or its error) until the next Seek
        block->last = 1;
        return 0;
    }
    if (block->filled >= block->capacity) return 1;
    // Nothing pending: decode the next piece of the stream.
    if (pending_ == 0 && DecodeNextPiece() == Step::End) {
        ended_ = true;
        block->last = 1;
        return 0;
    }
    // Hand over what fits.
    if (pending_ > 0) HandOver(block);
    return 1;
}

// At most one packet's worth: a slice of the current frame, the next frame of the
// current packet, or, when that packet is used up, the first frame of the next one.
CAvCodec::Step CAvCodec::DecodeNextPiece() {
    if (frameInProgress_) return ConvertFrameSlice() ? Step::Go : Step::End;
    Step step = Step::Go;
    if (packetInProgress_ && ReceiveFrame(&step)) return step;
    if (draining_) return FlushResampler();
    if (ReadAndSendPacket() == Step::End) return Step::End;
    if (packetInProgress_) ReceiveFrame(&step);
    return step;  // Go also when a packet of another stream was skipped
}

CAvCodec::Step CAvCodec::ReadAndSendPacket() {
    AVPacket* packet = packet_.get();
    av().av_packet_unref(packet);
    if (av().av_read_frame(formatContext_.get(), packet) < 0) {
        // The end of the file (or a read error): drain the frames the decoder still holds.
        draining_ = true;
        if (av().avcodec_send_packet(codecContext_.get(), nullptr) < 0) return Step::End;
        packetInProgress_ = true;
        return Step::Go;
    }
    if (packet->stream_index != audioStream_) {
        av().av_packet_unref(packet);
        return Step::Go;
    }
    const int sent = av().avcodec_send_packet(codecContext_.get(), packet);
    av().av_packet_unref(packet);
    if (sent < 0) return Step::End;  // a decoding error ends the stream
    packetInProgress_ = true;
    return Step::Go;
}

// True when a frame came (and its first slice was converted) or decoding failed, with
// the outcome in step; false when the packet (or the drain) has no more frames.
bool CAvCodec::ReceiveFrame(Step* step) {
    const int received = av().avcodec_receive_frame(codecContext_.get(), frame_.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
        if (received == AVERROR_EOF) draining_ = true;
        packetInProgress_ = false;
        return false;
    }
    if (received < 0) {
        *step = Step::End;
        return true;
    }
    frameInProgress_ = true;
    frameOffset_ = 0;
    if (awaitingFirstFrame_) {
        awaitingFirstFrame_ = false;
        SkipToSeekTarget();
    }
    *step = ConvertFrameSlice() ? Step::Go : Step::End;
    return true;
}

// The seek lands on a frame at or before the requested start; the first frame's time
// tells how much to drop so that the audio starts where Seek said.
void CAvCodec::SkipToSeekTarget() {
    const AVFrame* frame = frame_.get();
    int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (pts == AV_NOPTS_VALUE || frame->sample_rate <= 0) return;
    const AVStream* stream = formatContext_->streams[audioStream_];
    if (stream->start_time != AV_NOPTS_VALUE) pts -= stream->start_time;
    const int64_t frameStart =
        ScaleTime(pts, int64_t{stream->time_base.num} * format_.nSamplesPerSec, stream->time_base.den);
    const int64_t skip = seekTargetFrame_ - frameStart;
    if (skip > 0) skipInputSamples_ = ScaleTime(skip, frame->sample_rate, format_.nSamplesPerSec);
}

// Converts the next part of the current frame into the output buffer: as much as the
// buffer can take. False on a conversion failure.
bool CAvCodec::ConvertFrameSlice() {
    AVFrame* frame = frame_.get();
    const AVChannelLayout& layout = frame->ch_layout;
    if (!resampler_ || frame->format != resamplerFormat_ || frame->sample_rate != resamplerRate_ ||
        av().av_channel_layout_compare(&layout, &resamplerLayout_) != 0) {
        if (!ConfigureResampler(layout, frame->format, frame->sample_rate)) return false;
    }
    int remaining = frame->nb_samples - frameOffset_;
    if (skipInputSamples_ > 0) {
        const int skipped = static_cast<int>(std::min<int64_t>(skipInputSamples_, remaining));
        skipInputSamples_ -= skipped;
        frameOffset_ += skipped;
        remaining -= skipped;
    }
    const int capacityFrames = static_cast<int>(kOutputBytes / format_.nBlockAlign);
    int count = remaining;
    while (count > 1 && av().swr_get_out_samples(resampler_.get(), count) > capacityFrames) count /= 2;

    if (count > 0) {
        const int sampleBytes = av().av_get_bytes_per_sample(static_cast<AVSampleFormat>(frame->format));
        const int channels = layout.nb_channels;
        if (av().av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame->format))) {
            for (int c = 0; c < channels; ++c)
                slicePlanes_[c] = frame->extended_data[c] + frameOffset_ * sampleBytes;
        } else {
            slicePlanes_[0] = frame->extended_data[0] + frameOffset_ * sampleBytes * channels;
        }
        uint8_t* out = output_.get();
        const int converted =
            av().swr_convert(resampler_.get(), &out, capacityFrames, slicePlanes_.data(), count);
        if (converted < 0) return false;
        frameOffset_ += count;
        pending_ = static_cast<uint32_t>(converted) * format_.nBlockAlign;
    }
    if (frameOffset_ >= frame->nb_samples) {
        frameInProgress_ = false;
        av().av_frame_unref(frame);
    }
    return true;
}

// The resampler's last samples, after the decoder has delivered everything.
CAvCodec::Step CAvCodec::FlushResampler() {
    if (resamplerFlushed_ || !resampler_) return Step::End;
    uint8_t* out = output_.get();
    const int capacityFrames = static_cast<int>(kOutputBytes / format_.nBlockAlign);
    const int flushed = av().swr_convert(resampler_.get(), &out, capacityFrames, nullptr, 0);
    if (flushed <= 0) {
        resamplerFlushed_ = true;
        return Step::End;
    }
    pending_ = static_cast<uint32_t>(flushed) * format_.nBlockAlign;
    return Step::Go;
}

void CAvCodec::HandOver(AudioBlock* block) {
    const uint32_t count = std::min(pending_, block->capacity - block->filled);
    std::memcpy(block->data + block->filled, output_.get(), count);
    block->filled += count;
    std::memmove(output_.get(), output_.get() + count, pending_ - count);
    pending_ -= count;
}
