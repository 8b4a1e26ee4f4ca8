// The waveform-audio output: handles, the block queue, the completion thread and the
// choice of device.
#include "platform/audio/WaveOut.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/WaveDevice.h"
#include "platform/kernel/Futex.h"

using wave::Clock;

namespace wave {

namespace {
// The level is a setting of the output device, not of one open handle.
std::atomic<DWORD> g_deviceVolume{0xFFFFFFFFu};
}  // namespace

// Relaxed order is enough: the level is a single word and nothing else is published through it.
DWORD DeviceVolume() {
    return g_deviceVolume.load(std::memory_order_relaxed);
}

// Scales 16-bit little-endian samples in place. Even channels take the low half of volume, odd
// ones the high half, so mono follows the left level. A sample of 1000 at level 0x8000 becomes
// 1000 * 32768 / 65535 = 500.
void ApplyVolume(uint8_t* samples, size_t frames, unsigned channels, DWORD volume) {
    // Full level on both sides leaves the samples bit for bit as they were and spares the loop.
    if (volume == 0xFFFFFFFFu) return;
    const int32_t levels[2] = {static_cast<int32_t>(volume & 0xFFFF), static_cast<int32_t>(volume >> 16)};
    for (size_t f = 0; f < frames; ++f) {
        for (unsigned c = 0; c < channels; ++c) {
            uint8_t* p = samples + (f * channels + c) * 2;
            const int32_t s = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
            // The largest product, 32768 * 65535 = 2147450880, still fits int32_t. The division
            // rounds towards zero, so level 0 gives silence and 65535 gives the sample back.
            const int32_t v = s * levels[c & 1] / 65535;
            p[0] = static_cast<uint8_t>(v & 0xFF);
            p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
        }
    }
}

// Links the caller's own header into the list without copying samples, so header and data must
// stay in place until the block comes back.
void WaveQueue::Append(WAVEHDR* header) {
    header->lpNext = nullptr;
    // Counts whole frames only: 4098 bytes at 4 bytes a frame add 1024. The running total stored
    // in reserved is the frame at which this block ends, counted since the open or the last reset.
    queued_ += header->dwBufferLength / format_.blockAlign;
    header->reserved = static_cast<DWORD_PTR>(queued_);
    if (tail_)
        tail_->lpNext = header;
    else
        head_ = header;
    tail_ = header;
    // A null cursor means every earlier block has been pulled, though some may still be linked and
    // waiting to be heard. Pulling then goes on at this block.
    if (!cursor_) {
        cursor_ = header;
        cursorOffset_ = 0;
    }
}

// Copies up to frames frames from the cursor on, across block borders, and returns how many there
// were; fewer means the queue ran dry. With blocks of 100 and 50 frames, a request for 120 takes
// 100 and then 20. Blocks stay linked here, because PopFront takes them off later. A null dst
// moves the cursor without copying.
size_t WaveQueue::Pull(uint8_t* dst, size_t frames) {
    const unsigned align = format_.blockAlign;
    // Read once per call, so one pull has one level and a change is heard from the next pull on.
    const DWORD volume = DeviceVolume();
    size_t taken = 0;
    while (taken < frames && cursor_) {
        // A trailing part of a frame is left out, as in Append. A block shorter than one frame has
        // usable 0 and is stepped over by the test below, so it cannot stall the loop.
        const DWORD usable = cursor_->dwBufferLength / align * align;
        const size_t left = (usable - cursorOffset_) / align;
        const size_t n = std::min(left, frames - taken);
        if (dst && n > 0) {
            uint8_t* out = dst + taken * align;
            std::memcpy(out, cursor_->lpData + cursorOffset_, n * align);
            ApplyVolume(out, n, format_.channels, volume);
        }
        taken += n;
        cursorOffset_ += static_cast<DWORD>(n * align);
        if (cursorOffset_ >= usable) {
            cursor_ = cursor_->lpNext;
            cursorOffset_ = 0;
        }
    }
    consumed_ += taken;
    return taken;
}

// Unlinks the oldest block, or returns null when none is queued. The caller then owns lpNext again
// and can link the block elsewhere.
WAVEHDR* WaveQueue::PopFront() {
    WAVEHDR* front = head_;
    if (!front) return nullptr;
    if (cursor_ == front) {  // returned before it was played out
        // Counts the unplayed rest as consumed, to keep the total in step with the block ends: of
        // 100 frames with 30 pulled, 70 are added.
        consumed_ += (front->dwBufferLength / format_.blockAlign) - cursorOffset_ / format_.blockAlign;
        cursor_ = front->lpNext;
        cursorOffset_ = 0;
    }
    head_ = front->lpNext;
    if (!head_) tail_ = nullptr;
    front->lpNext = nullptr;
    return front;
}

// Only forgets the blocks and zeroes the totals. Blocks still linked would never come back, so
// waveOutReset pops them all first.
void WaveQueue::Clear() {
    head_ = tail_ = cursor_ = nullptr;
    cursorOffset_ = 0;
    queued_ = consumed_ = 0;
}

}  // namespace wave

namespace {

// The completion thread's sleep: a futex word that every notification bumps. The thread
// sleeps with the queue's mutex released, so a notifier can wake it after releasing the
// mutex too, and the woken thread does not have to queue for it; a notification costs a
// system call only while the thread sleeps.
class CompletionWakeup {
public:
    // Mutex held, just before sleeping: the value Sleep waits on.
    uint32_t Prepare() {
        // Set under the mutex together with reading the sequence. A notification that arrives
        // after the mutex is released but before Sleep changes the sequence, so the wait on the
        // old value ends at once instead of missing it.
        sleeping_ = true;
        return sequence_.load(std::memory_order_relaxed);
    }
    // Mutex released: until a notification after Prepare, or until the deadline.
    void Sleep(uint32_t prepared, Clock::time_point until) {
        // time_point::max() stands for no deadline and is passed on as null.
        futex::WaitUntil(&sequence_, prepared, until == Clock::time_point::max() ? nullptr : &until);
    }
    // Mutex held, after sleeping.
    void Settle() { sleeping_ = false; }
    // Mutex held: whether the thread sleeps and Wake must follow.
    bool Notify() {
        if (!sleeping_) return false;  // awake, it looks at the queue before it sleeps again
        // Cleared here already, so further notifications before the thread has run again cost no
        // second wake.
        sleeping_ = false;
        sequence_.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    // Mutex held or not.
    void Wake() { futex::Wake(&sequence_, 1); }

private:
    std::atomic<uint32_t> sequence_{0};
    // Guarded by the queue's mutex, unlike sequence_, which the sleeping thread watches without
    // it.
    bool sleeping_ = false;
};

}  // namespace

// One open output. The completion thread hands finished blocks back through the
// callback, one at a time and never with the mutex held.
struct WaveOutDevice {
    explicit WaveOutDevice(const wave::PcmFormat& format) : queue(format) {}

    wave::WaveQueue queue;
    // Opened on the queue above and declared after it, so it is destroyed before the queue.
    std::unique_ptr<wave::Device> device;
    WaveOutProc callback = nullptr;
    DWORD_PTR instance = 0;

    CompletionWakeup wake;
    std::condition_variable returned;  // reset waits here for its blocks to come back
    WAVEHDR* doneHead = nullptr;       // finished blocks waiting for their callback
    WAVEHDR* doneTail = nullptr;
    // True while the mutex is released around the callback. Close and reset test it, because the
    // block in hand is then in neither list.
    bool inCallback = false;
    bool paused = false;
    bool closing = false;
    // Must be joined before the struct is deleted: destroying a joinable std::thread ends the
    // process.
    std::thread completions;

    // Appends to a second list that reuses lpNext, so a header must have left the queue first.
    // Order is kept, and callbacks therefore come in the order written.
    void PushDone(WAVEHDR* header) {
        header->lpNext = nullptr;
        if (doneTail)
            doneTail->lpNext = header;
        else
            doneHead = header;
        doneTail = header;
    }
    WAVEHDR* PopDone() {
        WAVEHDR* h = doneHead;
        if (h) {
            doneHead = h->lpNext;
            if (!doneHead) doneTail = nullptr;
            h->lpNext = nullptr;
        }
        return h;
    }
    void CompletionLoop();
};

// Runs with the mutex held except around the callback and the sleep. Each pass moves heard blocks
// to the done list, then either hands one back and starts over or sleeps until the front block is
// due. After closing is set it still empties the done list before it ends.
void WaveOutDevice::CompletionLoop() {
    std::unique_lock lock(queue.mutex);
    while (!closing || doneHead) {
        const auto now = Clock::now();
        device->Pump(now);
        // A block returns only when it is both heard and fully pulled. Going by the device's
        // figure alone could unlink a block whose samples are still to be read.
        const uint64_t heard = std::min(device->Heard(now), queue.Consumed());
        while (queue.Front() && wave::WaveQueue::EndFrame(queue.Front()) <= heard) PushDone(queue.PopFront());
        if (WAVEHDR* h = PopDone()) {
            // Changed under the mutex before the callback, so the header already reads as finished
            // when the caller gets it.
            h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
            inCallback = true;
            lock.unlock();
            if (callback) callback(this, WOM_DONE, instance, reinterpret_cast<DWORD_PTR>(h), 0);
            lock.lock();
            inCallback = false;
            // Reset waits for the whole done list, so waking it after each single block would be
            // of no use.
            if (!doneHead) returned.notify_all();
            // Time has passed in the callback: look at the clock and the queue again before
            // sleeping.
            continue;
        }
        if (closing) break;
        // With nothing queued, or while paused, no block can fall due, so the thread sleeps until
        // a write, restart, reset or close notifies it.
        const Clock::time_point when = queue.Front() && !paused
                                           ? device->WhenHeard(wave::WaveQueue::EndFrame(queue.Front()), now)
                                           : Clock::time_point::max();
        // Must come before the unlock; otherwise a write in between would find the thread awake,
        // send no wake, and leave it asleep on an outdated deadline.
        const uint32_t prepared = wake.Prepare();
        lock.unlock();
        device->BeforeSleep();
        wake.Sleep(prepared, when);
        lock.lock();
        wake.Settle();
    }
}

namespace {

// Which device CADENZA2_AUDIO names, decided on the first open.
struct DeviceChoice {
    enum Kind { Sdl, Null, Wav } kind = Sdl;
    bool sdlByDefault = true;  // not named: falls back to null when no sound device opens
    bool sdlReported = false;
    bool sdlWorked = false;
    unsigned speed = 1;
    std::string wavPath;
};

// Guards the DeviceChoice, which OpenDevice changes. It is held for the whole opening of a device,
// so opens run one after another.
std::mutex g_choiceMutex;
std::mutex g_handlesMutex;
std::vector<WaveOutDevice*> g_handles;  // open handles, to refuse stale ones

DeviceChoice ReadChoice() {
    DeviceChoice c;
    const char* audio = std::getenv("CADENZA2_AUDIO");
    // Unset and empty are treated alike: the sound device, with the fall back to null allowed.
    const std::string value = audio ? audio : "";
    if (value == "null") {
        c.kind = DeviceChoice::Null;
    } else if (value.rfind("wav:", 0) == 0 && value.size() > 4) {
        c.kind = DeviceChoice::Wav;
        // "wav:out.wav" gives "out.wav". A bare "wav:" has no path and is reported as unknown.
        c.wavPath = value.substr(4);
    } else if (value == "sdl") {
        c.sdlByDefault = false;
    } else if (!value.empty()) {
        std::fprintf(stderr,
                     "Cadenza2: CADENZA2_AUDIO=%s is not known; using the sound device "
                     "(set sdl, null or wav:PATH)\n",
                     value.c_str());
    }
    if (const char* speed = std::getenv("CADENZA2_AUDIO_SPEED")) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(speed, &end, 10);
        // The whole text must be the number: "8x" stops at the x and is refused, as is an empty
        // value, where end stays at speed.
        if (end != speed && *end == '\0' && n >= 1 && n <= 1000000)
            c.speed = static_cast<unsigned>(n);
        else
            std::fprintf(stderr,
                         "Cadenza2: CADENZA2_AUDIO_SPEED=%s is not a whole number from 1; "
                         "playing in real time\n",
                         speed);
    }
    return c;
}

DeviceChoice& Choice() {
    // Read once, on the first call; later changes of the environment have no effect.
    static DeviceChoice choice = ReadChoice();
    return choice;
}

// Fills *out only when the whole format is acceptable.
bool ReadFormat(const WAVEFORMATEX* fmt, wave::PcmFormat* out) {
    if (!fmt) return false;
    WAVEFORMATEX f;
    std::memcpy(&f, fmt, sizeof f);
    if (f.wFormatTag != WAVE_FORMAT_PCM || f.wBitsPerSample != 16) return false;
    if (f.nChannels < 1 || f.nChannels > 8) return false;
    if (f.nSamplesPerSec < 1000 || f.nSamplesPerSec > 384000) return false;
    // The derived fields must agree with the others: 44100 Hz stereo needs a block of 4 bytes and
    // 176400 bytes a second. The limits above keep the product within 32 bits.
    if (f.nBlockAlign != f.nChannels * 2u) return false;
    if (f.nAvgBytesPerSec != f.nSamplesPerSec * f.nBlockAlign) return false;
    out->channels = f.nChannels;
    out->rate = f.nSamplesPerSec;
    out->blockAlign = f.nBlockAlign;
    return true;
}

// Given to the SDL device as its way to wake the completion thread. Notify touches sleeping_, so
// the queue's mutex must be held by the caller.
void WakeCompletions(void* arg) {
    WaveOutDevice* out = static_cast<WaveOutDevice*>(arg);
    if (out->wake.Notify()) out->wake.Wake();
}

// Opens the chosen device for the queue; MMSYSERR_* on failure.
MMRESULT OpenDevice(WaveOutDevice& out) {
    std::lock_guard choiceLock(g_choiceMutex);
    DeviceChoice& c = Choice();
    if (c.kind == DeviceChoice::Sdl) {
        std::string reason;
        // Named on purpose, SDL's drivers without a card are taken as asked.
        out.device = wave::OpenSdlDevice(out.queue, !c.sdlByDefault, WakeCompletions, &out, &reason);
        if (out.device) {
            c.sdlWorked = true;
            return MMSYSERR_NOERROR;
        }
        // The card has played before: it is this format it cannot play.
        if (c.sdlWorked) return WAVERR_BADFORMAT;
        if (!c.sdlReported) {
            c.sdlReported = true;
            if (c.sdlByDefault)
                std::fprintf(stderr,
                             "Cadenza2: no sound device (%s); playing silently "
                             "(set CADENZA2_AUDIO=null or wav:PATH to choose)\n",
                             reason.c_str());
            else
                std::fprintf(stderr,
                             "Cadenza2: no sound device (%s); set CADENZA2_AUDIO=null or "
                             "wav:PATH to play without one\n",
                             reason.c_str());
        }
        if (!c.sdlByDefault) return MMSYSERR_NODRIVER;
        // Changes the choice for the rest of the process: later opens go straight to the silent
        // device without trying SDL again.
        c.kind = DeviceChoice::Null;
    }
    wave::WavSink* sink = nullptr;
    if (c.kind == DeviceChoice::Wav) {
        sink = wave::WavSink::ForPath(c.wavPath);
        if (!sink || !sink->Begin(out.queue.Format())) return MMSYSERR_NODRIVER;
    }
    // Null and wav share the paced device and differ only in the sink, which stays null for null.
    // The speed setting counts here only.
    out.device = wave::OpenPacedDevice(out.queue, c.speed, sink);
    return out.device ? MMSYSERR_NOERROR : MMSYSERR_NOMEM;
}

// The handle when it is open; null otherwise.
WaveOutDevice* Lookup(HWAVEOUT hwo) {
    // Compares the pointer value without reading through it, so a null or already closed handle
    // can be tested.
    std::lock_guard lock(g_handlesMutex);
    return std::find(g_handles.begin(), g_handles.end(), hwo) != g_handles.end() ? hwo : nullptr;
}

}  // namespace

// Checks the arguments from device to format before anything is created. A format query ends
// before phwo and the callback are looked at, so both may be null, and it opens no device: the
// answer rests on ReadFormat alone.
MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags) {
    if (deviceId != WAVE_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
    const DWORD callbackType = flags & 0x70000;
    if (callbackType != CALLBACK_NULL && callbackType != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
    if ((flags & ~(0x70000u | WAVE_FORMAT_QUERY)) != 0) return MMSYSERR_INVALFLAG;
    wave::PcmFormat pcm;
    if (!ReadFormat(format, &pcm)) return WAVERR_BADFORMAT;
    if (flags & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
    if (!phwo) return MMSYSERR_INVALPARAM;
    if (callbackType == CALLBACK_FUNCTION && !callback) return MMSYSERR_INVALPARAM;

    // Held by a unique_ptr until the end, so a failed OpenDevice frees it on return.
    auto out = std::make_unique<WaveOutDevice>(pcm);
    out->callback = callbackType == CALLBACK_FUNCTION ? reinterpret_cast<WaveOutProc>(callback) : nullptr;
    out->instance = instance;
    if (const MMRESULT r = OpenDevice(*out); r != MMSYSERR_NOERROR) return r;
    // Started only after the device is set, because the loop uses it at once.
    out->completions = std::thread([d = out.get()] { d->CompletionLoop(); });
    {
        std::lock_guard lock(g_handlesMutex);
        g_handles.push_back(out.get());
    }
    *phwo = out.release();
    return MMSYSERR_NOERROR;
}

// Refuses while any block is out, then takes the handle off the list, stops the device, wakes the
// thread and waits for it to end before freeing what it uses.
MMRESULT waveOutClose(HWAVEOUT hwo) {
    WaveOutDevice* d = Lookup(hwo);
    if (!d) return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard lock(d->queue.mutex);
        // All three places are checked: queued, finished but not yet reported, and in the callback
        // right now. closing is set under the same lock, so the thread cannot miss it.
        if (d->queue.Front() || d->doneHead || d->inCallback) return WAVERR_STILLPLAYING;
        d->closing = true;
    }
    {
        std::lock_guard lock(g_handlesMutex);
        g_handles.erase(std::find(g_handles.begin(), g_handles.end(), d));
    }
    d->device->Stop();
    {
        std::lock_guard lock(d->queue.mutex);
        // The result is not needed, since Wake follows in any case. A thread that is awake sees
        // closing at the top of its loop.
        d->wake.Notify();
    }
    d->wake.Wake();
    d->completions.join();
    delete d;
    return MMSYSERR_NOERROR;
}

// Only sets the flag that waveOutWrite asks for; repeating it does no harm.
MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* header, UINT size) {
    WaveOutDevice* d = Lookup(hwo);
    if (!d) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
    std::lock_guard lock(d->queue.mutex);
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* header, UINT size) {
    WaveOutDevice* d = Lookup(hwo);
    if (!d) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
    std::lock_guard lock(d->queue.mutex);
    // The flag is cleared just before the callback, so a block returned by a reset also counts as
    // queued until its turn comes.
    if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* header, UINT size) {
    WaveOutDevice* d = Lookup(hwo);
    if (!d) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
    bool wake = false;
    {
        std::lock_guard lock(d->queue.mutex);
        if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
        if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
        header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        // Called before Append, so the total passed is the frame at which the new block begins.
        d->device->OnWrite(d->queue.Queued(), Clock::now());
        const bool wasEmpty = d->queue.Front() == nullptr;
        d->queue.Append(header);
        // The completion thread sleeps until the front block is heard; only a new front
        // changes that.
        if (wasEmpty) wake = d->wake.Notify();
    }
    // The device's follow-up and the wake both run after the mutex is released, so the woken
    // thread does not run straight into it.
    d->device->AfterQueue();
    if (wake) d->wake.Wake();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPause(HWAVEOUT hwo) {
    WaveOutDevice* d = Lookup(hwo);
    if (!d) return MMSYSERR_INVALHANDLE;
    std::lock_guard lock(d->queue.mutex);
    // A second pause does not reach the device again. The thread is not woken: at its old deadline
    // it looks again and, with paused set and nothing finished, sleeps on without one.
    if (!d->paused) {
        d->paused = true;
        d->device->OnPause(Clock::now());
    }
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT hwo) {
    WaveOutDevice* d = Lookup(hwo);
    if (!d) return MMSYSERR_INVALHANDLE;
    bool wake = false;
    {
        std::lock_guard lock(d->queue.mutex);
        if (d->paused) {
            d->paused = false;
            d->device->OnRestart(Clock::now());
            // The thread may have gone to sleep during the pause without a deadline and must work
            // out a new one.
            wake = d->wake.Notify();
        }
    }
    d->device->AfterQueue();
    if (wake) d->wake.Wake();
    return MMSYSERR_NOERROR;
}

// Moves every queued block to the done list, zeroes the totals, and then waits until the
// completion thread has reported them all. The wait releases the mutex, which that thread needs to
// get on.
MMRESULT waveOutReset(HWAVEOUT hwo) {
    WaveOutDevice* d = Lookup(hwo);
    if (!d) return MMSYSERR_INVALHANDLE;
    std::unique_lock lock(d->queue.mutex);
    while (WAVEHDR* h = d->queue.PopFront()) d->PushDone(h);
    d->queue.Clear();
    // A reset also ends a pause: the next block written plays at once.
    d->paused = false;
    d->device->OnReset(Clock::now());
    if (d->wake.Notify()) d->wake.Wake();
    // The completion thread itself must not wait for itself.
    if (std::this_thread::get_id() != d->completions.get_id())
        d->returned.wait(lock, [d] { return !d->doneHead && !d->inCallback; });
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetPosition(HWAVEOUT hwo, MMTIME* time, UINT size) {
    WaveOutDevice* d = Lookup(hwo);
    if (!d) return MMSYSERR_INVALHANDLE;
    if (!time || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
    std::lock_guard lock(d->queue.mutex);
    // Bounded by what was written, so the position cannot run past the last block.
    const uint64_t frames = std::min(d->device->Heard(Clock::now()), d->queue.Queued());
    const wave::PcmFormat& f = d->queue.Format();
    switch (time->wType) {
        case TIME_MS:
            // Multiplied first, in 64 bits, to keep the fraction: 66150 frames at 44100 Hz give
            // 1500 ms.
            time->u.ms = static_cast<DWORD>(frames * 1000 / f.rate);
            break;
        case TIME_BYTES:
            time->u.cb = static_cast<DWORD>(frames * f.blockAlign);
            break;
        default:
            time->wType = TIME_SAMPLES;
            time->u.sample = static_cast<DWORD>(frames);
            break;
    }
    return MMSYSERR_NOERROR;
}

// Acts on the shared level, so every open output follows it. A handle other than 0 must be open,
// but serves only for that check.
MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD volume) {
    if (hwo && !Lookup(hwo)) return MMSYSERR_INVALHANDLE;
    wave::g_deviceVolume.store(volume, std::memory_order_relaxed);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT hwo, DWORD* volume) {
    if (hwo && !Lookup(hwo)) return MMSYSERR_INVALHANDLE;
    if (!volume) return MMSYSERR_INVALPARAM;
    *volume = wave::DeviceVolume();
    return MMSYSERR_NOERROR;
}
