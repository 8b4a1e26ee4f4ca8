// Inside the waveform-audio output: the queue of blocks shared by every device, and the
// devices that drain it (SDL2 sound, a real-time null device, a WAV file writer).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/WaveOut.h"

namespace wave {

using Clock = std::chrono::steady_clock;

struct PcmFormat {
    unsigned channels = 0;
    unsigned rate = 0;        // frames per second
    unsigned blockAlign = 0;  // bytes per frame
};

// Queued headers in write order, linked through lpNext. Frames are counted from the open
// or the last reset. Every member is used with mutex held.
class WaveQueue {
public:
    explicit WaveQueue(const PcmFormat& format) : format_(format) {}

    std::mutex mutex;

    const PcmFormat& Format() const { return format_; }
    void Append(WAVEHDR* header);  // records the header's end frame in reserved
    // Copies up to frames of not yet played frames to dst (null: only skips them), with the
    // device volume applied; returns the frames taken.
    size_t Pull(uint8_t* dst, size_t frames);
    WAVEHDR* Front() const { return head_; }
    WAVEHDR* PopFront();
    void Clear();                                    // forgets every header and restarts the count at 0
    uint64_t Queued() const { return queued_; }      // frames written
    uint64_t Consumed() const { return consumed_; }  // frames pulled
    static uint64_t EndFrame(const WAVEHDR* header) { return header->reserved; }

private:
    PcmFormat format_;
    WAVEHDR* head_ = nullptr;
    WAVEHDR* tail_ = nullptr;
    WAVEHDR* cursor_ = nullptr;  // first header with frames not yet pulled
    DWORD cursorOffset_ = 0;     // bytes of cursor_ already pulled
    uint64_t queued_ = 0;
    uint64_t consumed_ = 0;
};

// A device drains the queue in real time (or faster) and tells what has been heard.
// Members marked "held" are called with the queue's mutex held.
class Device {
public:
    virtual ~Device() = default;
    virtual void Stop() = 0;                                  // not held; no Pull afterwards
    virtual uint64_t Heard(Clock::time_point now) const = 0;  // held
    // When Heard reaches frames, as far as the device can tell; max when it cannot.
    virtual Clock::time_point WhenHeard(uint64_t frames, Clock::time_point now) const = 0;  // held
    virtual void Pump(Clock::time_point) {}               // held: the output's thread, on every wake
    virtual void OnWrite(uint64_t, Clock::time_point) {}  // held: frames queued before
    virtual void OnPause(Clock::time_point) {}            // held
    virtual void OnRestart(Clock::time_point) {}          // held
    virtual void OnReset(Clock::time_point) {}            // held, after the queue was cleared
    // Not held, and never while the queue's mutex is held elsewhere on this thread: the
    // output's thread before it sleeps, and a write or restart once it has queued.
    virtual void BeforeSleep() {}
    virtual void AfterQueue() {}
};

// The device volume, left level in the low 16 bits.
DWORD DeviceVolume();

// Applies a 16-bit level per channel to interleaved 16-bit samples in place.
void ApplyVolume(uint8_t* samples, size_t frames, unsigned channels, DWORD volume);

// Sound through SDL2; null with a one-line reason when no sound device opens. SDL's
// drivers without a sound card ("dummy", "disk") count only when virtualDrivers is set.
// wake is called (queue mutex held) whenever the device has taken new frames.
std::unique_ptr<Device> OpenSdlDevice(WaveQueue& queue, bool virtualDrivers, void (*wake)(void*),
                                      void* wakeArg, std::string* reason);

class WavSink;
// Real-time pacing (speed times faster), writing what it plays to sink when there is one.
std::unique_ptr<Device> OpenPacedDevice(WaveQueue& queue, unsigned speed, WavSink* sink);

// The WAV file of the "wav:" device: one per process. Its header's sizes are rewritten
// after every write, so the file is complete whenever the process ends. Each change of
// format starts the next file beside it: out.wav, out.2.wav, out.3.wav, ...
class WavSink {
public:
    static WavSink* ForPath(const std::string& path);  // the process's sink; null if none
    // Starts a new file when the format differs from the one being written; false only
    // when the file cannot be opened.
    bool Begin(const PcmFormat& format);
    void Write(const uint8_t* bytes, size_t count);

private:
    explicit WavSink(std::string path) : path_(std::move(path)) {}
    bool WriteHeader();
    void ReportFailedWrite();
    std::mutex mutex_;
    std::string path_;     // the first file's name
    std::string current_;  // the file being written
    int fileCount_ = 1;
    bool regularFile_ = true;
    bool failed_ = false;  // the current file took its last write
    bool failureReported_ = false;
    int fd_ = -1;
    PcmFormat format_;
    uint32_t dataBytes_ = 0;
};

}  // namespace wave
