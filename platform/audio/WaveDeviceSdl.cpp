// The "sdl" device: the sound card through SDL2's audio subsystem. SDL pulls frames from
// the queue on its own thread; what has been heard lags behind what was pulled by the
// buffer the device is still playing. With nothing to play (paused, stopped or played
// out) the SDL device is paused, so neither its pull callback nor the output's thread
// wakes; the next block queued resumes it.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/audio/WaveDevice.h"

namespace wave {
namespace {

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints to stderr when there is no card, which would bury the
// one line that says so. SDL loads the same library later and keeps this handler.
void QuietAlsa() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(&SilentAlsaError);
    });
}

class SdlDevice : public Device {
public:
    SdlDevice(WaveQueue& queue, void (*wake)(void*), void* wakeArg)
        : queue_(queue), wake_(wake), wakeArg_(wakeArg), pulledAt_(Clock::now()) {}

    bool Open(bool virtualDrivers, std::string* reason) {
        QuietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *reason = SDL_GetError();
            return false;
        }
        initialised_ = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        const bool virtualDriver =
            !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0;
        if (virtualDriver && !virtualDrivers) {
            *reason = std::string("SDL audio driver \"") + (driver ? driver : "") + "\" has no sound card";
            return false;
        }
        const PcmFormat& f = queue_.Format();
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(f.rate);
        want.format = AUDIO_S16LSB;
        want.channels = static_cast<Uint8>(f.channels);
        want.samples = 1024;  // about 23 ms at 44.1 kHz
        want.callback = &SdlDevice::Feed;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            *reason = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        running_ = true;
        return true;
    }

    ~SdlDevice() override { Stop(); }

    void Stop() override {
        std::lock_guard run(runLock_);
        running_ = false;
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }

    uint64_t Heard(Clock::time_point now) const override {
        const std::chrono::duration<double> since = now - pulledAt_;
        const auto played = static_cast<uint64_t>(std::max(0.0, since.count()) * queue_.Format().rate);
        return heardBefore_ + std::min(pulled_, played);
    }

    Clock::time_point WhenHeard(uint64_t frames, Clock::time_point now) const override {
        if (frames <= heardBefore_) return now;
        if (frames > heardBefore_ + pulled_) return Clock::time_point::max();  // next pull
        const std::chrono::duration<double> wait(static_cast<double>(frames - heardBefore_) /
                                                 queue_.Format().rate);
        return pulledAt_ + std::chrono::ceil<Clock::duration>(wait) + Clock::duration(1);
    }

    // SDL takes its device lock around the pull callback, which takes the queue's mutex:
    // so SDL is paused and resumed only without the queue's mutex, under runLock_.
    void BeforeSleep() override {
        std::lock_guard run(runLock_);
        if (!running_ || device_ == 0) return;
        {
            std::lock_guard lock(queue_.mutex);
            // The last pull found nothing, so everything pulled has been heard, and there
            // is nothing to pull now.
            const bool idle = pulled_ == 0 && (paused_ || queue_.Consumed() == queue_.Queued());
            if (!idle) return;
        }
        SDL_PauseAudioDevice(device_, 1);
        running_ = false;
    }

    void AfterQueue() override {
        std::lock_guard run(runLock_);
        if (running_ || device_ == 0) return;
        SDL_PauseAudioDevice(device_, 0);
        running_ = true;
    }

    void OnPause(Clock::time_point) override { paused_ = true; }
    void OnRestart(Clock::time_point) override { paused_ = false; }
    void OnReset(Clock::time_point now) override {
        paused_ = false;
        heardBefore_ = 0;
        pulled_ = 0;
        pulledAt_ = now;
    }

private:
    // SDL's audio thread asks for the next buffer; a pause or an empty queue is silence.
    static void SDLCALL Feed(void* self, Uint8* stream, int length) {
        auto* d = static_cast<SdlDevice*>(self);
        std::lock_guard lock(d->queue_.mutex);
        const size_t align = d->queue_.Format().blockAlign;
        d->heardBefore_ = d->queue_.Consumed();
        const size_t frames = static_cast<size_t>(length) / align;
        const size_t got = d->paused_ ? 0 : d->queue_.Pull(stream, frames);
        std::memset(stream + got * align, 0, static_cast<size_t>(length) - got * align);
        d->pulled_ = got;
        d->pulledAt_ = Clock::now();
        d->wake_(d->wakeArg_);
    }

    WaveQueue& queue_;
    void (*wake_)(void*);
    void* wakeArg_;
    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
    bool paused_ = false;
    std::mutex runLock_;        // orders SDL's pause and resume; taken before the queue's mutex
    bool running_ = false;      // SDL's device unpaused; under runLock_
    uint64_t heardBefore_ = 0;  // frames heard before the last pull
    uint64_t pulled_ = 0;       // frames of the last pull, playing since pulledAt_
    Clock::time_point pulledAt_;
};

}  // namespace

std::unique_ptr<Device> OpenSdlDevice(WaveQueue& queue, bool virtualDrivers, void (*wake)(void*),
                                      void* wakeArg, std::string* reason) {
    auto device = std::make_unique<SdlDevice>(queue, wake, wakeArg);
    if (!device->Open(virtualDrivers, reason)) return nullptr;
    return device;
}

}  // namespace wave
