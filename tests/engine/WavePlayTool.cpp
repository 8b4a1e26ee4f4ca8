// Plays a 440 Hz tone through the wave output chosen by the environment, for the number
// of blocks given (0: until the process is ended), and prints the open's result. A second
// argument "RATE/CHANNELS,..." plays the blocks once in each format, one open each; a
// third, MS, lets the first four blocks play out and waits MS before the next ones.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/WaveOut.h"
#include "platform/kernel/Kernel.h"

namespace {
HANDLE g_done = nullptr;
void Done(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    if (message == WOM_DONE) ReleaseSemaphore(g_done, 1, nullptr);
}

int Play(DWORD rate, WORD channels, long blocks, long gapMs) {
    const WORD align = static_cast<WORD>(2 * channels);
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, channels, rate, rate * align, align, 16, 0};
    HWAVEOUT out = nullptr;
    const MMRESULT r =
        waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(&Done), 0, CALLBACK_FUNCTION);
    std::printf("opened %u\n", r);
    std::fflush(stdout);
    if (r != MMSYSERR_NOERROR) return 1;
    const size_t framesPerBlock = rate / 10;
    std::vector<int16_t> samples(framesPerBlock * channels * 4);
    for (size_t i = 0; i < samples.size() / channels; ++i)
        for (WORD c = 0; c < channels; ++c)
            samples[channels * i + c] =
                static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
    WAVEHDR headers[4] = {};
    for (int i = 0; i < 4; ++i) {
        headers[i].lpData = reinterpret_cast<char*>(samples.data() + i * framesPerBlock * channels);
        headers[i].dwBufferLength = static_cast<DWORD>(framesPerBlock * align);
        waveOutPrepareHeader(out, &headers[i], sizeof(WAVEHDR));
    }
    for (long n = 0; blocks == 0 || n < blocks; ++n) {
        if (gapMs > 0 && n == 4) {
            for (int i = 0; i < 4; ++i) WaitForSingleObject(g_done, INFINITE);
            Sleep(static_cast<DWORD>(gapMs));
        } else if (n >= 4 && !(gapMs > 0 && n < 8)) {
            WaitForSingleObject(g_done, INFINITE);
        }
        waveOutWrite(out, &headers[n % 4], sizeof(WAVEHDR));
    }
    for (int i = 0; i < 4 && i < blocks; ++i) WaitForSingleObject(g_done, INFINITE);
    MMTIME time = {};
    time.wType = TIME_SAMPLES;
    waveOutGetPosition(out, &time, sizeof time);
    std::printf("position %u\n", time.u.sample);
    waveOutReset(out);
    for (auto& h : headers) waveOutUnprepareHeader(out, &h, sizeof(WAVEHDR));
    waveOutClose(out);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    const long blocks = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    std::string formats = argc > 2 ? argv[2] : "44100/2";
    const long gapMs = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 0;
    g_done = CreateSemaphoreW(0, 4);
    int status = 0;
    for (const char* f = formats.c_str(); *f && status == 0;) {
        char* end = nullptr;
        const unsigned long rate = std::strtoul(f, &end, 10);
        const unsigned long channels = *end == '/' ? std::strtoul(end + 1, &end, 10) : 2;
        status = Play(static_cast<DWORD>(rate), static_cast<WORD>(channels), blocks, gapMs);
        f = *end == ',' ? end + 1 : end;
    }
    CloseHandle(g_done);
    return status;
}
