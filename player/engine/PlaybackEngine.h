// Plays one file at a time: the user-interface thread sends commands and waits for each
// to be acknowledged; the engine thread carries them out, owns the wave output and hands
// the decoded blocks to it. Position and end of track reach the window as posted messages.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/audio/WaveOut.h"
#include "platform/kernel/Kernel.h"
#include "platform/window/Window.h"
#include "player/engine/Decoder.h"
#include "player/engine/PlayerMessages.h"

enum class EngineCommand { Open, Close, Play, Pause, Stop };
constexpr int kEngineCommandCount = 5;

// How the engine hands a message to the window; PostMessageW unless a test listens.
using PostFunction = BOOL (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CPlaybackEngine {
public:
    // pluginFolder: where the decoder plug-ins are (empty: the program's folder).
    explicit CPlaybackEngine(HWND window, std::u16string_view pluginFolder = {},
                             PostFunction post = &PostMessageW);
    ~CPlaybackEngine();  // stops, closes, ends both threads, unloads the plug-ins
    CPlaybackEngine(const CPlaybackEngine&) = delete;
    CPlaybackEngine& operator=(const CPlaybackEngine&) = delete;

    // Carries the command out on the engine thread and returns when it is done.
    void SendCommand(EngineCommand command);

    EngineState State() const { return state_.load(std::memory_order_acquire); }
    bool Succeeded() const { return succeeded_; }
    const std::u16string& RequestPath() const { return requestPath_; }
    void SetRequestPath(std::u16string path) { requestPath_ = std::move(path); }
    uint32_t SeekTarget() const { return seekTarget_; }
    void SetSeekTarget(uint32_t frame) { seekTarget_ = frame; }
    // The codec of the open file (its format and info), or null.
    ICodec* SelectedCodec() { return decoder_.Codecs().Selected(); }
    CCodecList& Codecs() { return decoder_.Codecs(); }
    // The open wave output; 0 while none is open, which addresses the device itself.
    HWAVEOUT WaveOut() const { return waveOut_.load(std::memory_order_acquire); }
    const CDecoder& Decoder() const { return decoder_; }
    // Every start from Stopped begins a new run, numbered from 1; 0 before the first.
    uint32_t Run() const { return run_.load(std::memory_order_acquire); }
    // Whether an end message for this run still means the track that is open ended: the
    // run is the current one and no command has stopped it since.
    bool EndsCurrentRun(WPARAM run) const;

    // Counts for measurements: returns of the engine loop's wait, blocks handed to the
    // wave output and blocks it gave back.
    uint64_t EngineWakes() const { return engineWakes_.load(std::memory_order_relaxed); }
    uint64_t BlocksWritten() const { return blocksWritten_.load(std::memory_order_relaxed); }
    uint64_t BlocksDone() const { return blocksDone_.load(std::memory_order_relaxed); }

private:
    // The wave output holds at most this many blocks at once.
    static constexpr LONG kQueuedBlocks = 3;

    static DWORD EngineLoop(void* self);
    static void WaveCallback(HWAVEOUT hwo, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                             DWORD_PTR param2);
    void OnOpen();
    void OnClose();
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnFreeSlot();
    enum class Report { AtOpen, Periodic };
    void ReportPosition(Report when);

    HWND window_;
    PostFunction post_;
    CDecoder decoder_;
    std::u16string requestPath_;
    std::atomic<HWAVEOUT> waveOut_{nullptr};
    WAVEHDR headers_[CDecoder::kBlockCount] = {};
    KernelHandle engineThread_;
    LONG volatile quit_ = 0;
    KernelHandle freeSlots_;
    KernelHandle commandEvents_[kEngineCommandCount];
    KernelHandle ackEvent_;
    KernelHandle quitEvent_;  // set once, on destruction
    std::atomic<EngineState> state_{EngineState::Closed};
    uint32_t nextHeader_ = 0;
    bool succeeded_ = false;
    uint32_t seekTarget_ = 0;
    uint32_t seekBase_ = 0;
    uint32_t lastPosition_ = 0;
    bool positionPosted_ = false;  // nothing counts as posted before the first report
    bool endOfData_ = false;
    std::atomic<uint32_t> run_{0};
    // The run whose last block may still post the end message; 0 once it has, or once a
    // command ended the run, so returned blocks and late completions stay silent.
    std::atomic<uint32_t> endingRun_{0};

    std::atomic<uint64_t> engineWakes_{0};
    std::atomic<uint64_t> blocksWritten_{0};
    std::atomic<uint64_t> blocksDone_{0};
};
