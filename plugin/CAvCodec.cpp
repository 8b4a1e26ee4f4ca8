#include "plugin/CAvCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/text/Text.h"
#include "plugin/OggChain.h"
#include "plugin/PluginExtensions.h"
#include "plugin/PluginModule.h"
#include "plugin/TagText.h"

namespace {

constexpr int64_t kMicroseconds = 1000000;
// A seek lands this far before its frame, at least, and at least this many of the codec's
// frames: at low rates mp3's bit reservoir reaches back over several short frames.
constexpr int64_t kSeekPrerollUs = 100000;
constexpr int64_t kSeekPrerollFrames = 8;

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

int64_t RoundedDivision(int64_t a, int64_t b) {
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

int64_t TimestampOf(const AVFrame* frame) {
    return frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
}

}  // namespace

CAvCodec::CAvCodec(std::unique_ptr<CAvLibraries> libraries)
    : libraries_(std::move(libraries)), input_(libraries_->api()) {}

CAvCodec::~CAvCodec() {
    Close();
}

HMODULE CAvCodec::GetModule() {
    return PluginModule();
}

const char16_t* const* CAvCodec::GetExtensions() {
    return PluginExtensions();
}

int32_t CAvCodec::Open(const char* path) {
    Close();
    if (!path || !path[0]) return 0;
    // Open and analyse the file.
    if (!input_.Open(path)) return 0;
    demuxerFresh_ = true;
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
    int64_t bitRate = codecContext_->bit_rate > 0 ? codecContext_->bit_rate : file()->bit_rate;
    bitRate_ = static_cast<int32_t>(std::clamp<int64_t>(bitRate, 0, std::numeric_limits<int32_t>::max()));
    originKnown_ = false;
    frameGrid_ = 0;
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

int CAvCodec::FindAudioStream() const {
    for (unsigned i = 0; i < file()->nb_streams; ++i) {
        if (file()->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) return static_cast<int>(i);
    }
    return -1;
}

// The container's duration, else the audio stream's own; 0 when neither is known. For a
// chained Ogg file, whose figure covers one of its parts, the sum of its parts.
int64_t CAvCodec::DurationMicroseconds() {
    chained_ = false;
    if (std::strcmp(file()->iformat->name, "ogg") == 0) {
        const OggChainLength chain = MeasureOggChain(input_.file());
        chained_ = chain.links > 1;
        if (chained_ && chain.microseconds >= 0) return chain.microseconds;
    }
    if (file()->duration != AV_NOPTS_VALUE && file()->duration > 0) return file()->duration;
    if (audioStream_ < 0) return 0;
    const AVStream* stream = file()->streams[audioStream_];
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0) return 0;
    return ScaleTime(stream->duration, int64_t{stream->time_base.num} * kMicroseconds, stream->time_base.den);
}

// ID3 tags may hold bytes in a legacy code page: an mp3 file's always, a tta or ape
// file's when it carries them (the APE tags of those are UTF-8).
bool CAvCodec::CarriesId3() const {
    const char* name = file()->iformat->name;
    if (std::strcmp(name, "mp3") == 0) return true;
    if (std::strcmp(name, "tta") != 0 && std::strcmp(name, "ape") != 0) return false;
    const CRegularFile& bytes = input_.file();
    char head[3] = {};
    char tail[3] = {};
    return (bytes.ReadAt(0, head, 3) == 3 && std::memcmp(head, "ID3", 3) == 0) ||
           (bytes.Size() >= 128 && bytes.ReadAt(bytes.Size() - 128, tail, 3) == 3 &&
            std::memcmp(tail, "TAG", 3) == 0);
}

void CAvCodec::BuildInfoText(int64_t durationUs) {
    info_.clear();
    const unsigned legacyCodePage = CarriesId3() ? TagCodePageSetting() : 0;
    const AVDictionary* streamTags = audioStream_ >= 0 ? file()->streams[audioStream_]->metadata : nullptr;
    for (const TagLabel& tag : kTagLabels) {
        const AVDictionaryEntry* entry = av().av_dict_get(file()->metadata, tag.key, nullptr, 0);
        if (!entry && streamTags) entry = av().av_dict_get(streamTags, tag.key, nullptr, 0);
        if (!entry) continue;
        if (!info_.empty()) info_ += u"\r\n";
        info_ += tag.label;
        info_ += WideTagText(av(), entry->value, legacyCodePage);
    }
    const int64_t seconds = durationUs / kMicroseconds;
    if (!info_.empty()) info_ += u"\r\n";
    info_ += u"时长: ";
    info_ += TwoDigits(seconds / 60);
    info_ += u":";
    info_ += TwoDigits(seconds % 60);
}

bool CAvCodec::OpenDecoder() {
    const AVStream* stream = file()->streams[audioStream_];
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
    input_.Close();
    demuxerFresh_ = false;
    decoderFed_ = false;
    chained_ = false;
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
    if (!file() || !codecContext_ || format_.nSamplesPerSec == 0) return 0;
    EndRun();
    // Place the demuxer and clear what the decoder holds from before. A chained file's
    // later parts are reached only by decoding through its earlier ones: after a seek the
    // demuxer stays in one part.
    bool fromStart = frame == 0 || chained_;
    if (!fromStart && !SeekInside(frame, &fromStart)) return 0;
    if (fromStart && !Rewind()) return 0;
    // The decoder reports the requested frame as the start.
    if (out) *out = frame;
    // A fresh packet record for the run.
    packet_ = MakeAvPtr(av().av_packet_alloc(), av().av_packet_free);
    if (!packet_) return 0;
    pending_ = 0;
    seekTargetFrame_ = frame;
    awaitingFirstFrame_ = frame > 0;
    runFromStart_ = fromStart;
    return 1;
}

// The demuxer and the decoder as right after Open: untouched when nothing was read yet,
// else the file opened again (a seek to the start loses the first packet's notes on some
// formats and fails on files of a single frame).
bool CAvCodec::Rewind() {
    if (!demuxerFresh_) {
        // On failure the file is closed: every later Seek fails until the host closes it.
        if (!input_.Reopen()) return false;
        // The file may have been rewritten in place since it was opened.
        if (static_cast<unsigned>(audioStream_) >= file()->nb_streams ||
            file()->streams[audioStream_]->codecpar->codec_id != codecContext_->codec_id) {
            input_.Close();
            return false;
        }
        demuxerFresh_ = true;
    }
    if (decoderFed_) {
        // A flush leaves some decoders (AAC, AC-3, Musepack, DSD) with state of the last run
        // that changes their first frames; a new decoder starts as the one of Open did.
        if (!OpenDecoder()) {
            Close();
            return false;
        }
        if (resampler_ && av().swr_init(resampler_.get()) < 0) resampler_.reset();
        decoderFed_ = false;
    }
    return true;
}

// fromStart: set when the demuxer cannot seek there (some fail near the end once they
// have met it), so that the run starts from the file's start and decodes its way there.
bool CAvCodec::SeekInside(uint32_t frame, bool* fromStart) {
    if (!originKnown_) LearnOrigin();
    if (!file()) return false;  // the file could not be opened again
    const AVStream* stream = file()->streams[audioStream_];
    const int64_t originUs =
        ScaleTime(originPts_, int64_t{stream->time_base.num} * kMicroseconds, stream->time_base.den);
    // Not the container's start: that one is after the encoder's delay, which some mp3
    // files hold in more than their first frame; a seek there would lose that frame.
    const int64_t fileStart =
        file()->start_time != AV_NOPTS_VALUE ? std::min<int64_t>(file()->start_time, 0) : 0;
    // Land a little before the start, so that decoders that build on earlier frames
    // (mp3's bit reservoir) are primed; the frames before the start are skipped.
    const int64_t prerollUs =
        std::max(kSeekPrerollUs, ScaleTime(kSeekPrerollFrames * std::max(codecContext_->frame_size, 0),
                                           kMicroseconds, std::max(codecContext_->sample_rate, 1)));
    const int64_t timestamp =
        std::max(ScaleTime(frame, kMicroseconds, format_.nSamplesPerSec) + originUs - prerollUs, fileStart);
    AVFormatContext* context = file();
    demuxerFresh_ = false;
    if (av().av_seek_frame(context, -1, timestamp, AVSEEK_FLAG_BACKWARD) < 0 &&
        av().av_seek_frame(context, -1, timestamp, 0) < 0) {
        *fromStart = true;
        return true;
    }
    av().avcodec_flush_buffers(codecContext_.get());
    if (resampler_ && av().swr_init(resampler_.get()) < 0) resampler_.reset();
    decoderFed_ = false;
    return true;
}

// Decodes the first frame of a run from the start for its timestamp; the demuxer and the
// decoder are left for the seek that follows. Without a frame, the stream's start.
void CAvCodec::LearnOrigin() {
    const AVStream* stream = file()->streams[audioStream_];
    originPts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    originKnown_ = true;
    if (!Rewind()) return;
    AvPtr<AVPacket> packet = MakeAvPtr(av().av_packet_alloc(), av().av_packet_free);
    if (!packet) return;
    demuxerFresh_ = false;
    for (int read = 0; read < 4 * kMaxRefusedPackets; ++read) {
        if (av().av_read_frame(file(), packet.get()) < 0) return;
        const bool audio = packet->stream_index == audioStream_;
        const int sent = audio ? av().avcodec_send_packet(codecContext_.get(), packet.get()) : 0;
        av().av_packet_unref(packet.get());
        if (!audio || (sent < 0 && sent != AVERROR_INVALIDDATA)) continue;
        decoderFed_ = true;
        if (av().avcodec_receive_frame(codecContext_.get(), frame_.get()) == 0) {
            NoteStartFrame();
            av().av_frame_unref(frame_.get());
            return;
        }
    }
}

// The first frame of a run from the start is frame 0.
void CAvCodec::NoteStartFrame() {
    const AVFrame* frame = frame_.get();
    const int64_t pts = TimestampOf(frame);
    if (pts != AV_NOPTS_VALUE) originPts_ = pts;
    originKnown_ = true;
    const AVStream* stream = file()->streams[audioStream_];
    const bool coarse = int64_t{stream->time_base.num} * frame->sample_rate > stream->time_base.den;
    frameGrid_ = coarse ? frame->nb_samples : 0;
}

// Where a frame starts, in input samples from frame 0; INT64_MIN when it does not tell.
int64_t CAvCodec::FramePosition(const AVFrame* frame) const {
    const int64_t pts = TimestampOf(frame);
    if (pts == AV_NOPTS_VALUE || frame->sample_rate <= 0) return std::numeric_limits<int64_t>::min();
    const AVStream* stream = file()->streams[audioStream_];
    const int64_t ticks = pts - originPts_;
    if (frameGrid_ > 0 && frame->nb_samples == frameGrid_) {
        // Timestamps coarser than a sample (WMA's milliseconds): the frame starts on the
        // whole frame nearest to its timestamp.
        const int64_t samples = RoundedDivision(
            ScaleTime(ticks, int64_t{stream->time_base.num} * frame->sample_rate * 16, stream->time_base.den),
            16);
        return RoundedDivision(samples, frameGrid_) * frameGrid_;
    }
    return ScaleTime(ticks, int64_t{stream->time_base.num} * frame->sample_rate, stream->time_base.den);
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
    runFromStart_ = false;
    refusedInRow_ = 0;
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
    demuxerFresh_ = false;
    // The end of the file (or a read error): drain the frames the decoder still holds.
    if (av().av_read_frame(file(), packet) < 0) return StartDrain();
    if (packet->stream_index != audioStream_) {
        av().av_packet_unref(packet);
        return Step::Go;
    }
    const int sent = av().avcodec_send_packet(codecContext_.get(), packet);
    av().av_packet_unref(packet);
    decoderFed_ = true;
    if (sent == AVERROR_INVALIDDATA) return Refused();
    if (sent < 0) return StartDrain();
    packetInProgress_ = true;
    return Step::Go;
}

// A damaged packet is passed over, as every player does; only a long run of them ends
// the run.
CAvCodec::Step CAvCodec::Refused() {
    packetInProgress_ = false;
    if (++refusedInRow_ >= kMaxRefusedPackets) return StartDrain();
    return Step::Go;
}

// The run ends once the decoder has given up the frames it holds and the resampler its
// last samples.
CAvCodec::Step CAvCodec::StartDrain() {
    packetInProgress_ = false;
    if (draining_) return Step::Go;
    draining_ = true;
    if (av().avcodec_send_packet(codecContext_.get(), nullptr) < 0) return Step::Go;  // on to the resampler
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
        if (draining_) {
            packetInProgress_ = false;
            return false;
        }
        *step = received == AVERROR_INVALIDDATA ? Refused() : StartDrain();
        return true;
    }
    refusedInRow_ = 0;
    if (runFromStart_) {  // the first frame from the file's start is frame 0
        runFromStart_ = false;
        NoteStartFrame();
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
    const int64_t position = FramePosition(frame);
    if (position == std::numeric_limits<int64_t>::min()) return;
    const int64_t target = ScaleTime(seekTargetFrame_, frame->sample_rate, format_.nSamplesPerSec);
    if (target > position) skipInputSamples_ = target - position;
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
