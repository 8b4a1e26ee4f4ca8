// The FFmpeg-backed decoder object behind CreateCodec.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ICodec.h"
#include "plugin/AvInput.h"
#include "plugin/AvLibraries.h"

class CAvCodec final : public ICodec {
public:
    explicit CAvCodec(std::unique_ptr<CAvLibraries> libraries);
    ~CAvCodec();
    CAvCodec(const CAvCodec&) = delete;
    CAvCodec& operator=(const CAvCodec&) = delete;

    HMODULE GetModule() override;
    const char16_t* const* GetExtensions() override;
    int32_t Open(const char* path) override;
    void Close() override;
    uint32_t GetLength() override;
    const WAVEFORMATEX* GetFormat() override;
    int32_t GetBitRate() override;
    int32_t Seek(uint32_t frame, uint32_t* out) override;
    void Stop() override;
    int32_t Decode(AudioBlock* block) override;
    const char16_t* GetInfo() override;

    // The decoder's output buffer: FFmpeg's largest audio frame of old.
    static constexpr uint32_t kOutputBytes = 192000;
    // The delivered format never exceeds this rate or two channels.
    static constexpr int kMaxRate = 48000;
    // Packets the decoder refuses as invalid data are skipped; this many in a row end the
    // run (about two and a half seconds of mp3 frames, far more than a damaged spot holds).
    static constexpr int kMaxRefusedPackets = 100;

private:
    enum class Step { Go, End };

    int FindAudioStream() const;
    AVFormatContext* file() const { return input_.context(); }
    bool OpenDecoder();
    bool SetUpConversion();
    bool ConfigureResampler(const AVChannelLayout& layout, int format, int rate);
    int64_t DurationMicroseconds();
    bool CarriesId3() const;
    void BuildInfoText(int64_t durationUs);

    bool Rewind();
    bool SeekInside(uint32_t frame, bool* fromStart);
    void LearnOrigin();
    void NoteStartFrame();
    int64_t FramePosition(const AVFrame* frame) const;

    Step DecodeNextPiece();
    Step ReadAndSendPacket();
    Step Refused();
    Step StartDrain();
    bool ReceiveFrame(Step* step);
    Step FlushResampler();
    bool ConvertFrameSlice();
    void SkipToSeekTarget();
    void HandOver(AudioBlock* block);
    void EndRun();

    const AvApi& av() const { return libraries_->api(); }

    // Declared first: the libraries outlive every FFmpeg object below.
    std::unique_ptr<CAvLibraries> libraries_;
    CAvInput input_;

    WAVEFORMATEX format_{};
    uint32_t length_ = 0;
    int32_t bitRate_ = 0;
    int audioStream_ = -1;
    AvPtr<AVCodecContext> codecContext_;
    const AVCodec* decoder_ = nullptr;
    AvPtr<SwrContext> resampler_;
    AVChannelLayout resamplerLayout_{};  // the input the resampler is set up for
    int resamplerFormat_ = -1;
    int resamplerRate_ = 0;
    std::vector<const uint8_t*> slicePlanes_;  // input of one conversion, one per plane
    AvPtr<AVFrame> frame_;
    AvPtr<AVPacket> packet_;  // exists during a decoding run
    std::unique_ptr<uint8_t[]> output_;
    uint32_t pending_ = 0;

    // Progress of the run: a packet sent whose frames are not all received, the frame
    // being converted (in slices when it is larger than the output buffer), the drain at
    // the end of the file.
    bool packetInProgress_ = false;
    int frameOffset_ = 0;
    bool frameInProgress_ = false;
    bool draining_ = false;
    bool resamplerFlushed_ = false;
    bool ended_ = false;
    int64_t seekTargetFrame_ = 0;  // in delivered frames; 0 when nothing is to be skipped
    int64_t skipInputSamples_ = 0;
    bool awaitingFirstFrame_ = false;
    int refusedInRow_ = 0;

    // The demuxer has read nothing since the file was opened: a run from the start needs
    // no seek (a seek would lose the first packet's notes, or a chained file's later parts).
    bool demuxerFresh_ = false;
    bool decoderFed_ = false;  // packets went in since the decoder was opened or flushed
    bool chained_ = false;     // an Ogg file of several streams one after the other
    // The timestamp of the first frame a run from the start delivers: the frame that is
    // frame 0. Some decoders' timestamps run ahead of their audio by their delay (WMA's).
    bool runFromStart_ = false;
    bool originKnown_ = false;
    int64_t originPts_ = 0;
    // The length of that frame, in input samples, when the stream's timestamps are coarser
    // than a sample: positions are then whole frames.
    int64_t frameGrid_ = 0;

    std::u16string info_;
};
