// The "null" and "wav:" devices: a clock that plays the queue in real time, or a whole
// number of times faster, and optionally writes what it plays to the WAV sink.
#include <algorithm>
#include <vector>

#include "platform/audio/WaveDevice.h"

namespace wave {
namespace {

class PacedDevice : public Device {
public:
    PacedDevice(WaveQueue& queue, unsigned speed, WavSink* sink)
        : queue_(queue),
          framesPerSecond_(static_cast<double>(queue.Format().rate) * speed),
          sink_(sink),
          baseTime_(Clock::now()) {
        if (sink_) scratch_.resize(kScratchFrames * queue.Format().blockAlign);
    }

    void Stop() override {}

    uint64_t Heard(Clock::time_point now) const override {
        if (paused_) return pausedAt_;
        return std::min(Due(now), queue_.Queued());
    }

    Clock::time_point WhenHeard(uint64_t frames, Clock::time_point now) const override {
        if (paused_) return Clock::time_point::max();
        if (frames <= baseFrames_) return now;
        const std::chrono::duration<double> wait((frames - baseFrames_) / framesPerSecond_);
        return baseTime_ + std::chrono::ceil<Clock::duration>(wait) + Clock::duration(1);
    }

    // Takes from the queue everything the clock says has been played.
    void Pump(Clock::time_point now) override {
        const uint64_t heard = Heard(now);
        while (queue_.Consumed() < heard) {
            const size_t want =
                static_cast<size_t>(std::min<uint64_t>(heard - queue_.Consumed(), kScratchFrames));
            const size_t got = queue_.Pull(sink_ ? scratch_.data() : nullptr, want);
            if (got == 0) break;
            if (sink_) sink_->Write(scratch_.data(), got * queue_.Format().blockAlign);
        }
    }

    // The queue ran dry before this block: the clock starts again from what was played.
    void OnWrite(uint64_t queuedBefore, Clock::time_point now) override {
        if (!paused_ && Due(now) > queuedBefore) Rebase(now, queuedBefore);
    }
    void OnPause(Clock::time_point now) override {
        pausedAt_ = Heard(now);
        paused_ = true;
    }
    void OnRestart(Clock::time_point now) override {
        paused_ = false;
        Rebase(now, pausedAt_);
    }
    void OnReset(Clock::time_point now) override {
        paused_ = false;
        Rebase(now, 0);
    }

private:
    static constexpr size_t kScratchFrames = 4096;

    uint64_t Due(Clock::time_point now) const {
        const std::chrono::duration<double> elapsed = now - baseTime_;
        return baseFrames_ + static_cast<uint64_t>(elapsed.count() * framesPerSecond_);
    }
    void Rebase(Clock::time_point now, uint64_t frames) {
        baseTime_ = now;
        baseFrames_ = frames;
    }

    WaveQueue& queue_;
    const double framesPerSecond_;
    WavSink* const sink_;
    std::vector<uint8_t> scratch_;
    Clock::time_point baseTime_;
    uint64_t baseFrames_ = 0;
    bool paused_ = false;
    uint64_t pausedAt_ = 0;
};

}  // namespace

std::unique_ptr<Device> OpenPacedDevice(WaveQueue& queue, unsigned speed, WavSink* sink) {
    return std::make_unique<PacedDevice>(queue, speed, sink);
}

}  // namespace wave
