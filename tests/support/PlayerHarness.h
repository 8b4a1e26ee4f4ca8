// Runs the real player program headless with an input script, and reads what it left:
// its exit status, its stderr, the WAV of what it played and its screenshots.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// The folder of the test program, which is the player's folder too.
std::string BinDir();
// A fresh, empty folder under the system's temporary folder.
std::string MakeTempDir(const std::string& tag);
void WriteText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// Whether the command is installed (on the PATH).
bool OnPath(const std::string& program);

// Fixtures made with the ffmpeg command. A tone of one frequency; a tone whose frequency
// steps every second through freqs; tags are written as given.
void MakeTone(const std::string& path, double hz, double seconds, int channels = 2,
              const std::map<std::string, std::string>& tags = {});
void MakeSteppedTone(const std::string& path, const std::vector<double>& freqs, int channels = 2);

// A copy of the program (with its libraries and the default skin's pictures, without
// skin.xml and without a card) in a folder of its own; returns the folder.
std::string CopyProgram(const std::string& to);

struct RunOptions {
    std::string card;       // CADENZA2_CARD
    std::string script;     // the input script's text
    int audioSpeed = 1;     // CADENZA2_AUDIO_SPEED
    std::string wav;        // CADENZA2_AUDIO=wav:PATH; empty: the null device
    int timeoutMs = 60000;  // killed after this
    std::string workDir;    // where the script and stderr go
    std::map<std::string, std::string> extraEnv;
    std::string program;  // empty: the Cadenza2 beside the tests
    // Only one copy of the player runs per user and runtime folder: a run gets a runtime
    // folder of its own (XDG_RUNTIME_DIR) so that it never meets another copy, such as one
    // started by a parallel test run. Runs that must meet name the same folder; "-" leaves
    // XDG_RUNTIME_DIR unset, so the player picks its own folder.
    std::string runtimeDir;
};

struct RunResult {
    int exitStatus = -1;  // -1 when killed or crashed
    int signal = 0;
    bool timedOut = false;
    std::string stderrText;
};

// Starts the player and waits until it ends (or the time-out).
RunResult RunPlayer(const RunOptions& options);
// Starts the player without waiting; returns its process id. WaitPlayer waits for it.
int StartPlayer(const RunOptions& options, const std::string& tag);
RunResult WaitPlayer(int pid, const RunOptions& options, const std::string& tag);

struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};
bool ReadWav(const std::string& path, Wav* wav);

// Amplitude (0..32768 scale) of the frequency hz in frames [start, start + count) of the
// first channel.
double ToneAmplitude(const Wav& wav, size_t start, size_t count, double hz);
// Peak absolute sample value in frames [start, start + count).
int PeakLevel(const Wav& wav, size_t start, size_t count);
// The sequence of tones heard: the WAV is cut into 50 ms windows, each classified as the
// strongest candidate (or -1 for silence / none), and runs shorter than minWindows are
// dropped; returns the candidate index of each run in order.
std::vector<int> ToneSequence(const Wav& wav, const std::vector<double>& candidates, int minWindows = 3);

}  // namespace e2e
