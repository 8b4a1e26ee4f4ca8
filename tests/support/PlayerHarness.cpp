/*
 * Runs the player as a child process in a controlled environment and measures the sound in WAV
 * files. StartPlayer writes the script and spawns the program, WaitPlayer reaps it and collects
 * its stderr; both build file names from workDir and tag, so they must be given the same ones.
 * ffmpeg makes the input tones. ReadWav fills the Wav that the measuring functions at the end
 * examine, and these take positions in frames, not in single samples.
 */
#include "tests/support/PlayerHarness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

std::string BinDir() {
    char buffer[4096];
    // readlink writes no terminating zero, so one byte of the buffer is kept for it.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    buffer[n] = 0;
    std::string path(buffer);
    return path.substr(0, path.rfind('/'));
}

std::string MakeTempDir(const std::string& tag) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/c2e2e-" + tag + "-XXXXXX";
    // mkdtemp replaces the X's in place and needs a writable, zero-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return buffer.data();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string CopyProgram(const std::string& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(BinDir())) {
        const std::string name = entry.path().filename();
        // Searching for ".so" anywhere in the name also takes versioned libraries, such as
        // libx.so.1.
        if (name == "Cadenza2" || (name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos) ||
            (name.size() > 4 && name.substr(name.size() - 4) == ".png"))
            fs::copy_file(entry.path(), to + "/" + name, fs::copy_options::overwrite_existing);
    }
    return to;
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

namespace {

// Gives the exit status, or -1 when the program could not be spawned or died from a signal. No
// shell is involved, so quotes inside an argument reach the program as they are.
int RunCommand(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Ffmpeg(const std::string& source, const std::string& path, int channels,
            const std::map<std::string, std::string>& tags) {
    // The channel count and rate stand after the input, so they apply to the output, whatever the
    // source delivers.
    std::vector<std::string> args = {
        "ffmpeg", "-nostdin", "-hide_banner",           "-loglevel", "error", "-y", "-f", "lavfi", "-i",
        source,   "-ac",      std::to_string(channels), "-ar",       "44100"};
    for (const auto& [key, value] : tags) {
        args.push_back("-metadata");
        args.push_back(key + "=" + value);
    }
    args.push_back(path);
    if (RunCommand(args) != 0) throw std::runtime_error("ffmpeg failed for " + path);
}

}  // namespace

void MakeTone(const std::string& path, double hz, double seconds, int channels,
              const std::map<std::string, std::string>& tags) {
    std::ostringstream source;
    source << "sine=frequency=" << hz << ":sample_rate=44100:duration=" << seconds;
    Ffmpeg(source.str(), path, channels, tags);
}

void MakeSteppedTone(const std::string& path, const std::vector<double>& freqs, int channels) {
    // The frequency of second k is freqs[k]; the phase is kept continuous by summing.
    std::ostringstream f;
    for (size_t k = 0; k < freqs.size(); ++k) {
        if (k) f << "+";
        f << "eq(floor(t)," << k << ")*" << freqs[k];
    }
    std::ostringstream phase;  // integral of 2 pi f dt, piecewise
    // Holds the cycles completed before second k. For 440 and 880 Hz, second 1 has the phase
    // 2*PI*(440+880*(t-1)); at t=1 that is 440 cycles, just where second 0 ends, so there is no
    // click at the step.
    double accumulated = 0;
    phase << "2*PI*(";
    for (size_t k = 0; k < freqs.size(); ++k) {
        if (k) phase << "+";
        phase << "eq(floor(t)," << k << ")*(" << accumulated << "+" << freqs[k] << "*(t-" << k << "))";
        accumulated += freqs[k];
    }
    phase << ")";
    std::ostringstream source;
    source << "aevalsrc=exprs='0.5*sin(" << phase.str() << ")':s=44100:d=" << freqs.size();
    Ffmpeg(source.str(), path, channels, {});
}

// Returns the child's pid, or -1 when it could not be spawned. The caller must pass the pid to
// WaitPlayer, or the child is never reaped.
int StartPlayer(const RunOptions& o, const std::string& tag) {
    const std::string scriptPath = o.workDir + "/" + tag + ".script";
    WriteText(scriptPath, o.script);
    std::vector<std::string> env;
    // extraEnv wins over the defaults below and over what the tests inherited.
    auto overridden = [&](const std::string& entry) {
        return o.extraEnv.count(entry.substr(0, entry.find('='))) != 0;
    };
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        // Inherited player settings are dropped so that the tester's own environment cannot change
        // a run. The runtime folder goes too, so a runtimeDir of "-" leaves the player without one
        // unless extraEnv names it.
        if (entry.rfind("CADENZA2_", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 || overridden(entry))
            continue;
        env.push_back(entry);
    }
    for (std::string entry : {"CADENZA2_VIDEO=headless", "CADENZA2_POWER=90"}) {
        if (!overridden(entry)) env.push_back(entry);
    }
    env.push_back("CADENZA2_SCRIPT=" + scriptPath);
    env.push_back("CADENZA2_AUDIO=" + (o.wav.empty() ? std::string("null") : "wav:" + o.wav));
    env.push_back("CADENZA2_AUDIO_SPEED=" + std::to_string(o.audioSpeed));
    if (!o.card.empty()) env.push_back("CADENZA2_CARD=" + o.card);
    if (o.runtimeDir != "-" && !overridden("XDG_RUNTIME_DIR=")) {
        // By default each tag gets its own folder, such as run1.runtime under workDir; naming one
        // explicitly lets several players share it.
        const std::string runtime = o.runtimeDir.empty() ? o.workDir + "/" + tag + ".runtime" : o.runtimeDir;
        mkdir(runtime.c_str(), 0700);
        // mkdir's mode is cut by the umask and does nothing to a folder that already exists, so
        // the mode is set again.
        chmod(runtime.c_str(), 0700);
        env.push_back("XDG_RUNTIME_DIR=" + runtime);
    }
    for (const auto& [k, v] : o.extraEnv) env.push_back(k + "=" + v);
    std::vector<char*> envp;
    // Pointers are taken only once env is complete, since a later push_back could move the
    // strings.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string program = o.program.empty() ? BinDir() + "/Cadenza2" : o.program;
    std::vector<std::string> args;
    // A cross build's tests run the program under the same emulator as themselves.
    if (const char* emulator = std::getenv("C2_TEST_EMULATOR")) args.emplace_back(emulator);
    // Under an emulator, the emulator is argv[0] and the program becomes its first argument.
    args.push_back(program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (o.workDir + "/" + tag + ".stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

RunResult WaitPlayer(int pid, const RunOptions& o, const std::string& tag) {
    RunResult result;
    // A failed start gives the default result. It must not reach waitpid, which takes -1 to mean
    // any child.
    if (pid <= 0) return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.timeoutMs);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child still runs, which leaves room to check the deadline
        // about every 20 ms.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            // The killed child still has to be reaped; this wait also refreshes status, so a run
            // that timed out normally reports SIGKILL as its signal.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    // Read only after the child has ended, when it can write no more to the file.
    std::ifstream err(o.workDir + "/" + tag + ".stderr");
    std::stringstream text;
    text << err.rdbuf();
    result.stderrText = text.str();
    return result;
}

RunResult RunPlayer(const RunOptions& options) {
    static int counter = 0;
    // The number keeps the script, stderr and runtime folder of successive runs in one workDir
    // apart.
    const std::string tag = "run" + std::to_string(++counter);
    return WaitPlayer(StartPlayer(options, tag), options, tag);
}

// Walks the RIFF chunks up to the first data chunk and succeeds only if a format chunk came before
// it. Samples are read as 16-bit little-endian, whatever the format chunk says. On failure wav may
// already be partly filled.
bool ReadWav(const std::string& path, Wav* wav) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    auto u16 = [&](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            wav->channels = u16(body + 2);
            wav->rate = static_cast<int>(u32(body + 4));
            haveFormat = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            // A file still being written may claim less or more than is there.
            size_t n = std::min<size_t>(size, bytes.size() - body) / 2;
            // n counts samples across all channels, and halving the byte count drops an odd last
            // byte.
            wav->samples.resize(n);
            for (size_t i = 0; i < n; ++i) wav->samples[i] = static_cast<int16_t>(u16(body + 2 * i));
            return haveFormat;
        }
        // Chunks start at even offsets: one of 5 bytes at offset 12 is followed by a pad byte, so
        // the next begins at 12+8+5+1 = 26.
        at = body + size + (size & 1);
    }
    return false;
}

// Correlates the first channel with a cosine and a sine at hz, which makes the result independent
// of phase. A tone of amplitude 1000 over whole cycles sums to 1000*count/2, and the final factor
// 2/count turns that back into 1000. An empty range gives 0.
double ToneAmplitude(const Wav& wav, size_t start, size_t count, double hz) {
    if (wav.channels == 0 || start >= wav.Frames()) return 0;
    count = std::min(count, wav.Frames() - start);
    if (count == 0) return 0;
    const double w = 2 * M_PI * hz / wav.rate;
    double re = 0, im = 0;
    for (size_t i = 0; i < count; ++i) {
        const double s = wav.samples[(start + i) * wav.channels];
        re += s * std::cos(w * i);
        im += s * std::sin(w * i);
    }
    return 2 * std::sqrt(re * re + im * im) / count;
}

int PeakLevel(const Wav& wav, size_t start, size_t count) {
    int peak = 0;
    const size_t end = std::min(wav.Frames(), start + count);
    // Looks at every channel, unlike ToneAmplitude. Widening to int first lets the absolute value
    // of -32768 be held.
    for (size_t f = start; f < end; ++f)
        for (int c = 0; c < wav.channels; ++c)
            peak = std::max(peak, std::abs(int(wav.samples[f * wav.channels + c])));
    return peak;
}

// Names the loudest candidate in each window by its index, then reduces the windows to the order
// in which tones were heard. An incomplete window at the end is ignored.
std::vector<int> ToneSequence(const Wav& wav, const std::vector<double>& candidates, int minWindows) {
    std::vector<int> windows;
    // A twentieth of a second: 2205 frames at 44100 Hz. A rate under 20 would give a step of 0,
    // and the loop below would never advance.
    const size_t step = static_cast<size_t>(wav.rate / 20);
    if (step == 0) return {};
    for (size_t start = 0; start + step <= wav.Frames(); start += step) {
        int best = -1;
        double bestAmp = 1000;  // below this the window counts as silence
        for (size_t c = 0; c < candidates.size(); ++c) {
            double a = ToneAmplitude(wav, start, step, candidates[c]);
            if (a > bestAmp) {
                bestAmp = a;
                best = static_cast<int>(c);
            }
        }
        windows.push_back(best);
    }
    std::vector<int> runs;
    size_t i = 0;
    while (i < windows.size()) {
        size_t j = i;
        while (j < windows.size() && windows[j] == windows[i]) ++j;
        // Silence, runs that are too short and repeats of the last reported tone are left out.
        // With minWindows 2, the windows 0 0 0 -1 0 0 1 1 give 0 1: the tone resuming after the
        // gap is not counted again.
        if (windows[i] >= 0 && static_cast<int>(j - i) >= minWindows &&
            (runs.empty() || runs.back() != windows[i]))
            runs.push_back(windows[i]);
        i = j;
    }
    return runs;
}

}  // namespace e2e
