// The FFmpeg-backed decoder object behind CreateCodec.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ICodec.h"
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

private:
    enum class Step { Go, End };

    bool OpenFile(const char* path);
    int FindAudioStream() const;
    bool OpenDecoder();
    bool SetUpConversion();
    bool ConfigureResampler(const AVChannelLayout& layout, int format, int rate);
    int64_t DurationMicroseconds() const;
    void BuildInfoText(int64_t durationUs);

    Step DecodeNextPiece();
    Step ReadAndSendPacket();
    bool ReceiveFrame(Step* step);
    Step FlushResampler();
    bool ConvertFrameSlice();
    void SkipToSeekTarget();
    void HandOver(AudioBlock* block);
    void EndRun();

    const AvApi& av() const { return libraries_->api(); }

    // Declared first: the libraries outlive every FFmpeg object below.
    std::unique_ptr<CAvLibraries> libraries_;

    WAVEFORMATEX format_{};
    uint32_t length_ = 0;
    int32_t bitRate_ = 0;
    int audioStream_ = -1;
    AvPtr<AVFormatContext> formatContext_;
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

    std::u16string info_;
};
