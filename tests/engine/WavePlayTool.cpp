// Plays a 440 Hz tone through the wave output chosen by the environment, for the number
// of blocks given (0: until the process is ended), and prints the open's result.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audio/WaveOut.h"
#include "platform/kernel/Kernel.h"

namespace {
HANDLE g_done = nullptr;
void Done(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    if (message == WOM_DONE) ReleaseSemaphore(g_done, 1, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
    const long blocks = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    g_done = CreateSemaphoreW(0, 4);
    HWAVEOUT out = nullptr;
    const MMRESULT r =
        waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(&Done), 0, CALLBACK_FUNCTION);
    std::printf("opened %u\n", r);
    std::fflush(stdout);
    if (r != MMSYSERR_NOERROR) return 1;
    std::vector<int16_t> samples(4410 * 2 * 4);
    for (size_t i = 0; i < samples.size() / 2; ++i)
        samples[2 * i] = samples[2 * i + 1] =
            static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / 44100));
    WAVEHDR headers[4] = {};
    for (int i = 0; i < 4; ++i) {
        headers[i].lpData = reinterpret_cast<char*>(samples.data() + i * 4410 * 2);
        headers[i].dwBufferLength = 4410 * 4;
        waveOutPrepareHeader(out, &headers[i], sizeof(WAVEHDR));
    }
    for (long n = 0; blocks == 0 || n < blocks; ++n) {
        if (n >= 4) WaitForSingleObject(g_done, INFINITE);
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
    CloseHandle(g_done);
    return 0;
}
