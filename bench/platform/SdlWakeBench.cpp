// Wake-ups of the threads behind the SDL sound device while the output has nothing to play:
// paused with blocks queued, and played out. Each thread's context switches are read from
// /proc over a quiet interval and printed per second. SDL's "disk" driver stands in for a
// sound card (it paces itself like one), so the figures need no hardware.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/WaveOut.h"
#include "platform/kernel/Kernel.h"

namespace {

struct ThreadSwitches {
    std::string name;
    long switches = 0;
};

// Voluntary and involuntary context switches of every thread but the calling one.
std::map<int, ThreadSwitches> Snapshot() {
    std::map<int, ThreadSwitches> threads;
    const int self = static_cast<int>(gettid());
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return threads;
    while (dirent* e = readdir(tasks)) {
        const int tid = std::atoi(e->d_name);
        if (tid <= 0 || tid == self) continue;
        std::ifstream status("/proc/self/task/" + std::string(e->d_name) + "/status");
        ThreadSwitches t;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) t.name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.find("ctxt_switches:") != std::string::npos)
                t.switches += std::atol(line.c_str() + line.find(':') + 1);
        }
        threads[tid] = t;
    }
    closedir(tasks);
    return threads;
}

void Measure(const char* state, double seconds) {
    const auto before = Snapshot();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto after = Snapshot();
    double total = 0;
    for (const auto& [tid, t] : after) {
        auto was = before.find(tid);
        if (was == before.end()) continue;
        const double perSecond = (t.switches - was->second.switches) / seconds;
        total += perSecond;
        const bool sdl = t.name.rfind("SDL", 0) == 0;
        std::printf("%-28s thread %-16s %s %7.1f wake-ups/s\n", state, t.name.c_str(),
                    sdl ? "(SDL's audio thread)  " : "(output's thread)     ", perSecond);
    }
    std::printf("%-28s all threads but the caller   %7.1f wake-ups/s\n", state, total);
}

HANDLE g_done = nullptr;
void Done(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    if (message == WOM_DONE) ReleaseSemaphore(g_done, 1, nullptr);
}

}  // namespace

int main() {
    setenv("CADENZA2_AUDIO", "sdl", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    const double seconds = 3.0;
    g_done = CreateSemaphoreW(0, 8);
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    HWAVEOUT out = nullptr;
    if (waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(&Done), 0, CALLBACK_FUNCTION) !=
        MMSYSERR_NOERROR) {
        std::fprintf(stderr, "no SDL sound device\n");
        return 1;
    }
    std::vector<int16_t> samples(4410 * 2 * 4, 1000);
    WAVEHDR headers[4] = {};
    for (int i = 0; i < 4; ++i) {
        headers[i].lpData = reinterpret_cast<char*>(samples.data() + i * 4410 * 2);
        headers[i].dwBufferLength = 4410 * 4;
        waveOutPrepareHeader(out, &headers[i], sizeof(WAVEHDR));
        waveOutWrite(out, &headers[i], sizeof(WAVEHDR));
    }
    Measure("playing", 0.3);
    waveOutPause(out);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Measure("paused, blocks queued", seconds);
    waveOutRestart(out);
    for (int i = 0; i < 4; ++i) WaitForSingleObject(g_done, INFINITE);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Measure("played out, queue empty", seconds);
    waveOutReset(out);
    for (auto& h : headers) waveOutUnprepareHeader(out, &h, sizeof(WAVEHDR));
    waveOutClose(out);
    CloseHandle(g_done);
    return 0;
}
