#include "player/engine/PlaybackEngine.h"

#include <cstring>
#include <string>

#include "platform/text/Text.h"

CPlaybackEngine::CPlaybackEngine(HWND window, std::u16string_view pluginFolder, PostFunction post)
    : window_(window), post_(post), decoder_(pluginFolder) {
    freeSlots_.reset(CreateSemaphoreW(kQueuedBlocks, kQueuedBlocks));
    for (KernelHandle& event : commandEvents_) event.reset(CreateEventW(FALSE, FALSE, nullptr));
    ackEvent_.reset(CreateEventW(FALSE, FALSE, nullptr));
    quitEvent_.reset(CreateEventW(TRUE, FALSE, nullptr));
    engineThread_.reset(CreateThread(&CPlaybackEngine::EngineLoop, this));
}

CPlaybackEngine::~CPlaybackEngine() {
    SendCommand(EngineCommand::Stop);
    SendCommand(EngineCommand::Close);
    InterlockedIncrement(&quit_);
    SetEvent(quitEvent_.get());  // the loop's wait ends at once instead of timing out
    WaitForSingleObject(engineThread_.get(), INFINITE);
    engineThread_.reset();
    quitEvent_.reset();
    ackEvent_.reset();
    for (int i = kEngineCommandCount - 1; i >= 0; --i) commandEvents_[i].reset();
    freeSlots_.reset();
    requestPath_.clear();
    // The decoder member goes last: it ends the decode thread and unloads the plug-ins.
}

void CPlaybackEngine::SendCommand(EngineCommand command) {
    ResetEvent(ackEvent_.get());
    SetEvent(commandEvents_[static_cast<int>(command)].get());
    WaitForSingleObject(ackEvent_.get(), INFINITE);
}

DWORD CPlaybackEngine::EngineLoop(void* self) {
    auto* e = static_cast<CPlaybackEngine*>(self);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    // The commands, then the quit event, then (only while it is wanted) a free slot.
    constexpr DWORD kQuitIndex = kEngineCommandCount;
    constexpr DWORD kSlotIndex = kEngineCommandCount + 1;
    HANDLE objects[kEngineCommandCount + 2];
    for (int i = 0; i < kEngineCommandCount; ++i) objects[i] = e->commandEvents_[i].get();
    objects[kQuitIndex] = e->quitEvent_.get();
    objects[kSlotIndex] = e->freeSlots_.get();
    while (InterlockedRead(&e->quit_) == 0) {
        const bool wantSlot = e->State() == EngineState::Playing && !e->endOfData_;
        const DWORD count = kEngineCommandCount + 1 + (wantSlot ? 1 : 0);
        const DWORD r = WaitForMultipleObjects(count, objects, FALSE, 100);
        e->engineWakes_.fetch_add(1, std::memory_order_relaxed);
        if (r == WAIT_TIMEOUT || r == WAIT_FAILED || r >= WAIT_OBJECT_0 + count) continue;
        const DWORD index = r - WAIT_OBJECT_0;
        if (index == kQuitIndex) continue;
        if (index == kSlotIndex) {
            e->OnFreeSlot();  // not a command: nothing to acknowledge
            continue;
        }
        switch (static_cast<EngineCommand>(index)) {
            case EngineCommand::Open:
                e->OnOpen();
                break;
            case EngineCommand::Close:
                e->OnClose();
                break;
            case EngineCommand::Play:
                e->OnPlay();
                break;
            case EngineCommand::Pause:
                e->OnPause();
                break;
            case EngineCommand::Stop:
                e->OnStop();
                break;
        }
        SetEvent(e->ackEvent_.get());
    }
    return 0;
}

void CPlaybackEngine::OnOpen() {
    succeeded_ = false;
    if (State() != EngineState::Closed) return;  // the player stops and closes first
    CCodecList& codecs = decoder_.Codecs();
    if (!codecs.Select(requestPath_)) return;
    ICodec* codec = codecs.Selected();
    decoder_.Path() = requestPath_;
    // The system code page is UTF-8: a UTF-16 unit may take three bytes.
    const std::u16string& path = decoder_.Path();
    std::string narrow(path.size() * 3 + 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
    if (codec->Open(narrow.c_str()) == 0) return;

    const WAVEFORMATEX* format = codec->GetFormat();
    WAVEFORMATEX fmt = {};
    if (format) std::memcpy(&fmt, format, sizeof fmt);
    HWAVEOUT opened = nullptr;
    // A format whose four blocks would not fit the ring is refused like one the device
    // cannot play.
    const bool fits = format && CDecoder::FitsRing(fmt);
    if (fits &&
        waveOutOpen(&opened, WAVE_MAPPER, format, reinterpret_cast<DWORD_PTR>(&CPlaybackEngine::WaveCallback),
                    reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) == MMSYSERR_NOERROR) {
        waveOut_ = opened;
        state_ = EngineState::Stopped;
        succeeded_ = true;
        seekTarget_ = 0;
        ReportPosition(Report::AtOpen);
    } else {
        codec->Close();
    }
}

void CPlaybackEngine::OnClose() {
    if (State() != EngineState::Stopped) return;
    waveOutClose(WaveOut());
    // The handle is gone; 0 keeps the player's volume and position calls on the device.
    waveOut_ = nullptr;
    SelectedCodec()->Close();
    state_ = EngineState::Closed;
}

void CPlaybackEngine::OnPlay() {
    succeeded_ = false;
    if (State() == EngineState::Stopped) {
        ICodec* codec = SelectedCodec();
        if (codec->Seek(seekTarget_, &seekBase_) == 0) return;
        decoder_.ResetRing(codec->GetFormat());
        decoder_.StartRun();
        for (uint32_t i = 0; i < CDecoder::kBlockCount; ++i) {
            WAVEHDR& h = headers_[i];
            std::memset(&h, 0, sizeof h);
            h.lpData = reinterpret_cast<char*>(decoder_.Block(i).data);
            h.dwBufferLength = decoder_.Block(i).capacity;
            h.dwUser = 0;
            h.dwFlags = WHDR_DONE;
            waveOutPrepareHeader(WaveOut(), &h, sizeof h);
        }
        nextHeader_ = 0;
        endOfData_ = false;
        // 0 stays free for "no run", also when the count wraps.
        uint32_t run = run_.load(std::memory_order_relaxed) + 1;
        if (run == 0) run = 1;
        run_.store(run, std::memory_order_release);
        endingRun_.store(run, std::memory_order_release);
        state_ = EngineState::Playing;
        succeeded_ = true;
    } else if (State() == EngineState::Paused) {
        waveOutRestart(WaveOut());
        state_ = EngineState::Playing;
    }
}

void CPlaybackEngine::OnPause() {
    if (State() != EngineState::Playing) return;
    state_ = EngineState::Paused;
    waveOutPause(WaveOut());
}

void CPlaybackEngine::OnStop() {
    if (State() != EngineState::Playing && State() != EngineState::Paused) return;
    // The run ends here: the last block, when the reset returns it, is not an end of track.
    endingRun_.store(0, std::memory_order_release);
    decoder_.ParkRun();
    decoder_.LockDecode();  // the decode thread has finished its current block
    SelectedCodec()->Stop();
    decoder_.UnlockDecode();
    waveOutReset(WaveOut());  // every queued block comes back through WaveCallback
    for (WAVEHDR& h : headers_) waveOutUnprepareHeader(WaveOut(), &h, sizeof h);
    state_ = EngineState::Stopped;
}

void CPlaybackEngine::OnFreeSlot() {
    if (nextHeader_ == 0) ReportPosition(Report::Periodic);
    const uint32_t h = nextHeader_;
    nextHeader_ = (h + 1) % CDecoder::kBlockCount;
    AudioBlock& block = decoder_.TakeFilledBlock();
    WAVEHDR& header = headers_[h];
    header.lpData = reinterpret_cast<char*>(block.data);
    header.dwBufferLength = block.filled;
    // The last block carries the number of its run, which its completion reports.
    header.dwUser = block.last ? static_cast<DWORD_PTR>(run_.load(std::memory_order_relaxed)) : 0;
    if (block.last) endOfData_ = true;
    blocksWritten_.fetch_add(1, std::memory_order_relaxed);
    waveOutWrite(WaveOut(), &header, sizeof header);
}

void CPlaybackEngine::WaveCallback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR) {
    if (message != WOM_DONE) return;
    auto* e = reinterpret_cast<CPlaybackEngine*>(instance);
    const auto* header = reinterpret_cast<const WAVEHDR*>(param1);
    e->blocksDone_.fetch_add(1, std::memory_order_relaxed);
    e->decoder_.ReturnBlock();
    ReleaseSemaphore(e->freeSlots_.get(), 1, nullptr);
    if (header->dwUser == 0) return;
    // Only the run's own last block, played out while the run still stands, ends the track,
    // and only once.
    uint32_t run = static_cast<uint32_t>(header->dwUser);
    if (e->endingRun_.compare_exchange_strong(run, 0, std::memory_order_acq_rel))
        e->post_(e->window_, WM_PLAYER_END, static_cast<WPARAM>(header->dwUser), 0);
}

bool CPlaybackEngine::EndsCurrentRun(WPARAM run) const {
    // An end posted just before a stop, a seek or another file reaches the window after
    // that command: its run is no longer the one playing. A pause that came after the last
    // block had played does not undo the end: nothing is left to resume.
    const EngineState state = State();
    return run != 0 && run == Run() && (state == EngineState::Playing || state == EngineState::Paused);
}

void CPlaybackEngine::ReportPosition(Report when) {
    ICodec* codec = SelectedCodec();
    WAVEFORMATEX fmt;
    std::memcpy(&fmt, codec->GetFormat(), sizeof fmt);
    const uint32_t rate = fmt.nSamplesPerSec;
    const uint32_t length = codec->GetLength() / rate;
    if (when == Report::AtOpen) {
        post_(window_, WM_PLAYER_POSITION, 0, static_cast<LPARAM>(length));
        return;
    }
    MMTIME time = {};
    time.wType = TIME_SAMPLES;
    waveOutGetPosition(WaveOut(), &time, sizeof time);
    const uint32_t position = (seekBase_ + time.u.sample) / rate;
    if (positionPosted_ && position == lastPosition_) return;
    positionPosted_ = true;
    lastPosition_ = position;
    post_(window_, WM_PLAYER_POSITION, position, static_cast<LPARAM>(length));
}
