// The whole player playing a 30 s mp3 at real time with the default skin animating (the
// spectrum at the skin's 25 frames per second), against ffplay playing the same file
// without a display. Both play to SDL's dummy audio driver. Prints, for each: CPU seconds
// per audio second and peak resident memory; for the player also the time from start to
// the first presented frame.
//
//   player_bench [seconds]      (default 30)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/PlayerHarness.h"
#include "tests/support/SkinPictures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Usage {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long peakKiB = 0;
    int status = -1;
};

// Runs a command with extra environment entries and measures it through wait4.
// stderrPath: where the command's stderr goes (empty: inherited).
Usage Measure(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
              const std::string& stderrPath = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("CADENZA2_", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    Usage usage;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return usage;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    usage.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    usage.cpuSeconds =
        ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
    usage.peakKiB = ru.ru_maxrss;
    usage.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return usage;
}

double FileTime(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    return st.st_mtim.tv_sec + st.st_mtim.tv_nsec / 1e9;
}

double Now() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Start to first presented frame: the script takes a screenshot every 5 ms from its first
// line; the first one that shows the skin's background tells when a frame was presented.
double StartToFirstFrame(const std::string& dir, const e2e::Skin& skin) {
    std::string script;
    for (int i = 0; i < 200; ++i) script += "shot " + dir + "/f" + std::to_string(i) + ".png\nwait 5\n";
    script += "quit\n";
    e2e::WriteText(dir + "/first.script", script);
    const double start = Now();
    Measure({e2e::BinDir() + "/Cadenza2"},
            {"CADENZA2_VIDEO=headless", "CADENZA2_AUDIO=null", "CADENZA2_SCRIPT=" + dir + "/first.script",
             "CADENZA2_CARD=" + dir + "/card"});
    const e2e::Image& background = skin.Background();
    for (int i = 0; i < 200; ++i) {
        const std::string shot = dir + "/f" + std::to_string(i) + ".png";
        e2e::Image image;
        if (!e2e::LoadPng(shot, &image) || image.width != background.width) continue;
        // A pixel of the title bar that no control covers.
        if (image.At(300, 1) == background.At(300, 1) && image.At(5, 100) == background.At(5, 100))
            return FileTime(shot) - start;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 30;
    const std::string dir = e2e::MakeTempDir("bench");
    const std::string card = dir + "/card";
    fs::create_directories(card + "/Music");
    const std::string track = card + "/Music/bench.mp3";
    // A chord that changes every half second, so the spectrum keeps moving.
    const std::string expr =
        "0.25*sin(2*PI*(220+55*mod(floor(2*t),5))*t)+0.15*sin(2*PI*(660+110*mod(floor(t),3))*t)"
        "+0.08*sin(2*PI*1760*t)*sin(PI*t)";
    {
        const std::string source =
            "aevalsrc=exprs='" + expr + "|" + expr + "':s=44100:d=" + std::to_string(seconds);
        Usage made = Measure({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source,
                              "-c:a", "libmp3lame", "-b:a", "192k", track},
                             {});
        if (made.status != 0) {
            std::fprintf(stderr, "ffmpeg could not make %s\n", track.c_str());
            return 1;
        }
    }
    e2e::Skin skin;
    if (!skin.Load(e2e::BinDir())) {
        std::fprintf(stderr, "no default skin in %s\n", e2e::BinDir().c_str());
        return 1;
    }

    // The player: open the folder, play the track to its end, then quit.
    // A screenshot near the end shows that the track really played (the progress moved).
    const std::string script = "wait 500\ntap 360 60\nwait 300\ndbltap 360 108\nwait " +
                               std::to_string(seconds * 1000 - 2000) + "\nshot " + dir +
                               "/end.png\nwait 3500\nquit\n";
    e2e::WriteText(dir + "/play.script", script);
    const Usage player = Measure({e2e::BinDir() + "/Cadenza2"},
                                 {"CADENZA2_VIDEO=headless", "CADENZA2_AUDIO=sdl", "SDL_AUDIODRIVER=dummy",
                                  "CADENZA2_SCRIPT=" + dir + "/play.script", "CADENZA2_CARD=" + card},
                                 dir + "/player.stderr");
    const Usage ffplay =
        Measure({"ffplay", "-nodisp", "-autoexit", "-loglevel", "error", track}, {"SDL_AUDIODRIVER=dummy"});
    double first[3];
    for (double& f : first) f = StartToFirstFrame(dir, skin);
    std::sort(first, first + 3);

    if (player.wallSeconds < seconds) {
        std::fprintf(
            stderr, "the player ended after %.1f s, before the track could play (is another copy running?)\n",
            player.wallSeconds);
        return 1;
    }
    e2e::Image end;
    const e2e::Rect progress = skin.RectOf("Progress");
    if (!e2e::LoadPng(dir + "/end.png", &end) ||
        skin.Mismatches(end, progress, e2e::SliderPicture(skin, "Progress", 0, 0, 100)) == 0) {
        std::fprintf(stderr, "the player did not play the track\n");
        return 1;
    }
    // The platform's own word on the sound device it used, if it had one to say.
    {
        std::FILE* f = std::fopen((dir + "/player.stderr").c_str(), "r");
        char line[512];
        while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
            std::printf("player said: %s", line);
        if (f != nullptr) std::fclose(f);
    }
    std::printf("audio: %d s mp3, 44100 Hz stereo, both to SDL_AUDIODRIVER=dummy\n", seconds);
    std::printf("%-10s %10s %14s %12s %10s\n", "", "wall s", "CPU s/audio s", "peak MiB", "exit");
    std::printf("%-10s %10.2f %14.4f %12.1f %10d\n", "Cadenza2", player.wallSeconds,
                player.cpuSeconds / seconds, player.peakKiB / 1024.0, player.status);
    std::printf("%-10s %10.2f %14.4f %12.1f %10d\n", "ffplay", ffplay.wallSeconds,
                ffplay.cpuSeconds / seconds, ffplay.peakKiB / 1024.0, ffplay.status);
    if (ffplay.cpuSeconds > 0 && ffplay.peakKiB > 0)
        std::printf("ratio Cadenza2 / ffplay: CPU %.2f, peak memory %.2f\n",
                    player.cpuSeconds / ffplay.cpuSeconds, double(player.peakKiB) / ffplay.peakKiB);
    std::printf("Cadenza2 start to first presented frame: %.0f ms (median of 3; shots every 5 ms)\n",
                first[1] * 1000);
    fs::remove_all(dir);
    return 0;
}
