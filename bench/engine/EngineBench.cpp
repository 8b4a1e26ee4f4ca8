// CPU cost of the playback engine per second of audio, against the plug-in's raw decode
// of the same file in the same run, and how often the engine's threads wake.
//
//   engine_bench [SECONDS]   length of the generated files (default 20)
//
// Each measurement runs in a child process of its own, because the wave device and its
// speed are chosen once per process: raw decode, the engine at speed 1 (real time, on the
// null device) and the engine at full speed.

#include <dirent.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Paths.h"
#include "player/engine/PlaybackEngine.h"

namespace {

namespace fs = std::filesystem;

// CPU time of all threads of the process, to the nanosecond.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Voluntary context switches of every thread of the process: how often they slept.
long VoluntarySwitches() {
    long total = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    while (dirent* t = readdir(tasks)) {
        if (t->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + t->d_name + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atol(line.c_str() + 24);
    }
    closedir(tasks);
    return total;
}

struct Result {
    double audioSeconds = 0, cpuSeconds = 0, wallSeconds = 0;
    double engineWakes = 0, decodeWakes = 0, blocks = 0, switches = 0;
};

// Decodes the whole file through the plug-in into one block, the way the decode thread
// fills its blocks, with nothing else around it.
Result RawDecode(const std::u16string& path) {
    Result r;
    CCodecList codecs;
    codecs.Discover();
    if (!codecs.Select(path)) return r;
    ICodec* codec = codecs.Selected();
    std::string narrow(path.begin(), path.end());
    if (!codec->Open(narrow.c_str())) return r;
    const WAVEFORMATEX fmt = *codec->GetFormat();
    std::vector<uint8_t> buffer(fmt.nAvgBytesPerSec / 10);
    uint64_t bytes = 0;
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    uint32_t base = 0;
    codec->Seek(0, &base);
    for (bool more = true; more;) {
        AudioBlock block{buffer.data(), static_cast<uint32_t>(buffer.size()), 0, 0};
        while (block.filled < block.capacity)
            if (codec->Decode(&block) == 0 || block.last) break;
        bytes += block.filled;
        more = !block.last;
    }
    codec->Stop();
    r.cpuSeconds = CpuSeconds() - cpu0;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    r.audioSeconds = static_cast<double>(bytes) / fmt.nAvgBytesPerSec;
    codec->Close();
    return r;
}

HANDLE g_ended = nullptr;
BOOL NoteEnd(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_PLAYER_END) SetEvent(g_ended);
    return TRUE;
}

// Plays the file to its end through the engine and the device chosen by the environment.
Result EnginePlay(const std::u16string& path) {
    Result r;
    g_ended = CreateEventW(TRUE, FALSE, nullptr);
    CPlaybackEngine engine(nullptr, {}, &NoteEnd);
    engine.SetRequestPath(path);
    engine.SendCommand(EngineCommand::Open);
    if (!engine.Succeeded()) return r;
    const double cpu0 = CpuSeconds();
    const long switches0 = VoluntarySwitches();
    const uint64_t engineWakes0 = engine.EngineWakes(), decodeWakes0 = engine.Decoder().Wakes();
    const auto wall0 = std::chrono::steady_clock::now();
    engine.SendCommand(EngineCommand::Play);
    WaitForSingleObject(g_ended, INFINITE);
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    r.cpuSeconds = CpuSeconds() - cpu0;
    r.switches = VoluntarySwitches() - switches0;
    r.engineWakes = engine.EngineWakes() - engineWakes0;
    r.decodeWakes = engine.Decoder().Wakes() - decodeWakes0;
    r.blocks = engine.BlocksWritten();
    const WAVEFORMATEX fmt = *engine.SelectedCodec()->GetFormat();
    r.audioSeconds = static_cast<double>(engine.SelectedCodec()->GetLength()) / fmt.nSamplesPerSec;
    engine.SendCommand(EngineCommand::Stop);
    engine.SendCommand(EngineCommand::Close);
    CloseHandle(g_ended);
    return r;
}

// The peer of the real-time run: a thread that does nothing but wake as often as the
// engine's three threads together (30 times a second) for as long as the file plays.
Result BareWakes(double seconds) {
    Result r;
    HANDLE never = CreateEventW(FALSE, FALSE, nullptr);
    const double cpu0 = CpuSeconds();
    const long switches0 = VoluntarySwitches();
    const int wakes = static_cast<int>(seconds * 30);
    for (int i = 0; i < wakes; ++i) WaitForSingleObject(never, 33);
    r.cpuSeconds = CpuSeconds() - cpu0;
    r.switches = VoluntarySwitches() - switches0;
    r.audioSeconds = seconds;
    CloseHandle(never);
    return r;
}

int Child(const std::string& mode, const std::string& file) {
    const std::u16string path = SystemPathOf(file);
    const Result r = mode == "raw"     ? RawDecode(path)
                     : mode == "wakes" ? BareWakes(std::atof(file.c_str()))
                                       : EnginePlay(path);
    std::printf("%.6f %.6f %.6f %.0f %.0f %.0f %.0f\n", r.audioSeconds, r.cpuSeconds, r.wallSeconds,
                r.engineWakes, r.decodeWakes, r.blocks, r.switches);
    return r.audioSeconds > 0 ? 0 : 1;
}

bool Run(const std::string& env, const std::string& self, const std::string& mode, const fs::path& file,
         Result* r) {
    const std::string command = env + " \"" + self + "\" --child " + mode + " \"" + file.string() + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    const int n = std::fscanf(pipe, "%lf %lf %lf %lf %lf %lf %lf", &r->audioSeconds, &r->cpuSeconds,
                              &r->wallSeconds, &r->engineWakes, &r->decodeWakes, &r->blocks, &r->switches);
    return pclose(pipe) == 0 && n == 7;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], argv[3]);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::string self = fs::canonical("/proc/self/exe").string();
    const fs::path dir = fs::temp_directory_path() / ("c2engine-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string source =
        "-f lavfi -i \"sine=frequency=440:sample_rate=44100:duration=" + std::to_string(seconds) +
        "\" -f lavfi -i \"anoisesrc=color=pink:sample_rate=44100:amplitude=0.2:duration=" +
        std::to_string(seconds) + "\" -filter_complex amix=inputs=2 -ac 2 ";
    struct File {
        const char* name;
        const char* codec;
    };
    const File files[] = {{"bench.mp3", "-c:a libmp3lame -b:a 192k"}, {"bench.flac", "-c:a flac"}};
    std::printf("engine CPU per second of audio, %d s files, 44.1 kHz stereo\n", seconds);
    std::printf("%-11s %-18s %8s %8s %10s %8s\n", "file", "run", "audio s", "cpu s", "cpu/audio", "vs raw");
    int failures = 0;
    for (const File& f : files) {
        const fs::path file = dir / f.name;
        const std::string make = "ffmpeg -nostdin -hide_banner -loglevel error -y " + source + f.codec +
                                 " \"" + file.string() + "\"";
        if (std::system(make.c_str()) != 0) {
            std::printf("%s: ffmpeg could not make the file\n", f.name);
            ++failures;
            continue;
        }
        Result raw, realtime, full, bare;
        const bool ok = Run("", self, "raw", file, &raw) &&
                        Run("", self, "wakes", std::to_string(seconds), &bare) &&
                        Run("CADENZA2_AUDIO=null CADENZA2_AUDIO_SPEED=1", self, "engine", file, &realtime) &&
                        Run("CADENZA2_AUDIO=null CADENZA2_AUDIO_SPEED=1000000", self, "engine", file, &full);
        if (!ok) {
            std::printf("%s: a measurement failed\n", f.name);
            ++failures;
            continue;
        }
        const double rawRate = raw.cpuSeconds / raw.audioSeconds;
        auto line = [&](const char* run, const Result& r) {
            const double rate = r.cpuSeconds / r.audioSeconds;
            std::printf("%-11s %-18s %8.2f %8.3f %10.5f %8.3f\n", f.name, run, r.audioSeconds, r.cpuSeconds,
                        rate, rate / rawRate);
        };
        line("raw decode", raw);
        line("engine, speed 1", realtime);
        line("engine, full speed", full);
        line("30 bare wakes/s", bare);
        std::printf("%-11s engine at speed 1 over raw decode: %.5f cpu/audio s; the bare wakes alone: %.5f\n",
                    f.name, (realtime.cpuSeconds / realtime.audioSeconds) - rawRate,
                    bare.cpuSeconds / bare.audioSeconds);
        const double blocksPerSecond = realtime.blocks / realtime.audioSeconds;
        // The engine loop wakes for each block and for each 100 ms time-out in between; the
        // decode loop once per block filled and once per time-out.
        std::printf(
            "%-11s wakes per audio second at speed 1: engine %.1f, decode %.1f "
            "(blocks %.1f, 100 ms time-outs at most 10); all threads slept %.1f times\n",
            f.name, realtime.engineWakes / realtime.audioSeconds,
            realtime.decodeWakes / realtime.audioSeconds, blocksPerSecond,
            realtime.switches / realtime.audioSeconds);
    }
    fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
