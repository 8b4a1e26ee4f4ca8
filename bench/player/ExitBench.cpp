// How quickly the player ends. Two figures for each engine state (playing, paused,
// stopped):
//  - the real program run headless: from the Exit tap of its input script to the end of
//    the process (the script writes a screenshot just before the tap; its file time is
//    the start), against the same run ended by the script's quit with nothing open;
//  - the playback engine in this process: the time its destructor takes.
// Targets: under 200 ms from the tap, under 50 ms for the destructor.
//
//   player_exit_bench [ROUNDS]   (default 5 program runs and 20 engine runs per state)
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/Paths.h"
#include "player/engine/PlaybackEngine.h"
#include "tests/support/PlayerHarness.h"
#include "tests/support/SkinPictures.h"

namespace {

namespace fs = std::filesystem;
using e2e::Rect;

double RealtimeSeconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

struct Figures {
    double median = 0, worst = 0;
};

Figures Summarise(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

enum class State { Playing, Paused, Stopped, Idle };
const char* Name(State s) {
    switch (s) {
        case State::Playing:
            return "playing";
        case State::Paused:
            return "paused";
        case State::Stopped:
            return "stopped";
        case State::Idle:
            return "nothing open";
    }
    return "";
}

class ProgramRuns {
public:
    ProgramRuns(const e2e::Skin& skin, int rowPitch) : skin_(skin), rowPitch_(rowPitch) {}

    // Milliseconds from the Exit tap to the end of the process; negative on failure.
    // With State::Idle the script's quit ends the program instead of Exit.
    double ExitTime(const std::string& card, State state, int round) const {
        const std::string dir = e2e::MakeTempDir("exitbench");
        std::string script = Wait(600);
        if (state != State::Idle) {
            script += Tap(CX("Directory"), RowY("Directory", 1)) + Wait(300) + "dbltap " +
                      Pos(CX("File"), RowY("File", 0)) + "\n" + Wait(800);
            if (state == State::Paused) script += TapAt("Pause") + Wait(400);
            if (state == State::Stopped) script += TapAt("Stop") + Wait(400);
        }
        const std::string marker = dir + "/marker.png";
        script += "shot " + marker + "\n";
        script += state == State::Idle ? "quit\n" : TapAt("Exit") + Wait(10000) + "quit\n";
        e2e::RunOptions o;
        o.card = card;
        o.script = script;
        o.workDir = dir;
        o.timeoutMs = 30000;
        const std::string tag = "run" + std::to_string(round);
        const int pid = e2e::StartPlayer(o, tag);
        if (pid <= 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        const double ended = RealtimeSeconds();
        struct stat st {};
        double ms = -1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && stat(marker.c_str(), &st) == 0)
            ms = (ended - (st.st_mtim.tv_sec + st.st_mtim.tv_nsec / 1e9)) * 1000;
        fs::remove_all(dir);
        return ms;
    }

private:
    static std::string Wait(int ms) { return "wait " + std::to_string(ms) + "\n"; }
    static std::string Pos(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    static std::string Tap(int x, int y) { return "tap " + Pos(x, y) + "\n"; }
    std::string TapAt(const std::string& name) const { return Tap(CX(name), CY(name)); }
    int CX(const std::string& name) const {
        const Rect r = skin_.RectOf(name);
        return (r.left + r.right) / 2;
    }
    int CY(const std::string& name) const {
        const Rect r = skin_.RectOf(name);
        return (r.top + r.bottom) / 2;
    }
    int RowY(const std::string& name, int k) const {
        return skin_.RectOf(name).top + k * rowPitch_ + rowPitch_ / 2;
    }

    const e2e::Skin& skin_;
    int rowPitch_;
};

BOOL IgnoreMessage(HWND, UINT, WPARAM, LPARAM) {
    return TRUE;
}

// Milliseconds the engine's destructor takes in the given state; negative on failure.
double DestroyTime(const std::u16string& track, State state) {
    auto engine = std::make_unique<CPlaybackEngine>(nullptr, std::u16string_view{}, &IgnoreMessage);
    if (state != State::Idle) {
        engine->SetRequestPath(track);
        engine->SendCommand(EngineCommand::Open);
        if (!engine->Succeeded()) return -1;
        if (state != State::Stopped) engine->SendCommand(EngineCommand::Play);
        if (state == State::Paused) engine->SendCommand(EngineCommand::Pause);
    }
    // Long enough for the threads to settle into their waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto t0 = std::chrono::steady_clock::now();
    engine.reset();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The engine in this process plays to the null device in real time.
    setenv("CADENZA2_AUDIO", "null", 1);
    setenv("CADENZA2_AUDIO_SPEED", "1", 1);
    const std::string card = e2e::MakeTempDir("exitbench-card");
    fs::create_directories(card + "/A");
    e2e::MakeTone(card + "/A/long.mp3", 500, 30);
    e2e::Skin skin;
    if (!skin.Load(e2e::BinDir())) {
        std::printf("the default skin is not in %s\n", e2e::BinDir().c_str());
        return 1;
    }
    int lineHeight = 0;
    e2e::TextMask(u"\u963F", skin.Attr("File", "Font"), std::atoi(skin.Attr("File", "FontSize").c_str()), 8,
                  8, &lineHeight);
    const ProgramRuns program(skin, lineHeight + 4);

    int failures = 0;
    std::printf("from the Exit tap to the end of the program, %d runs each (target < 200 ms)\n", rounds);
    std::printf("%-14s %10s %10s\n", "state", "median ms", "worst ms");
    for (State state : {State::Playing, State::Paused, State::Stopped, State::Idle}) {
        std::vector<double> ms;
        for (int i = 0; i < rounds; ++i) {
            const double t = program.ExitTime(card, state, i);
            if (t < 0)
                ++failures;
            else
                ms.push_back(t);
        }
        const Figures f = Summarise(ms);
        std::printf("%-14s %10.1f %10.1f%s\n", state == State::Idle ? "quit, idle" : Name(state), f.median,
                    f.worst,
                    state == State::Idle ? "   (the peer: the script's quit with nothing open)" : "");
    }

    const int engineRounds = rounds * 4;
    const std::u16string track = SystemPathOf(card + "/A/long.mp3");
    std::printf("\ndestroying the playback engine, %d runs each (target < 50 ms)\n", engineRounds);
    std::printf("%-14s %10s %10s\n", "state", "median ms", "worst ms");
    for (State state : {State::Playing, State::Paused, State::Stopped, State::Idle}) {
        std::vector<double> ms;
        for (int i = 0; i < engineRounds; ++i) {
            const double t = DestroyTime(track, state);
            if (t < 0)
                ++failures;
            else
                ms.push_back(t);
        }
        const Figures f = Summarise(ms);
        std::printf("%-14s %10.1f %10.1f\n", Name(state), f.median, f.worst);
    }
    fs::remove_all(card);
    if (failures) std::printf("%d runs failed\n", failures);
    return failures == 0 ? 0 : 1;
}
