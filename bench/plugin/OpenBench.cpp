// Opening files that hold no music, two ways in one run, with time and peak memory:
//   ICodec  the plug-in's Open
//   ffmpeg  FFmpeg's own open and analysis with its default settings, linked directly
// on a 200 MB file of zeros named like an mp3 (the plug-in must give up within its bounds)
// and, for comparison, on a four-minute mp3.
extern "C" {
#include <libavformat/avformat.h>
}
#include <unistd.h>
#include <cstdlib>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "ICodec.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process's resident memory and its peak, in kB; the peak can be reset.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return -1;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Figures {
    double milliseconds = 0;
    long peakGrowthKb = 0;
    bool opened = false;
};

template <typename Open>
Figures Measure(Open open) {
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    const Clock::time_point start = Clock::now();
    Figures figures;
    figures.opened = open();
    figures.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    figures.peakGrowthKb = StatusKb("VmHWM:") - before;
    return figures;
}

bool OpenWithFfmpeg(const std::string& path) {
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, ("file:" + path).c_str(), nullptr, nullptr) != 0) return false;
    const bool analysed = avformat_find_stream_info(context, nullptr) >= 0;
    avformat_close_input(&context);
    return analysed;
}

void Report(const char* file, const char* way, const Figures& f) {
    std::printf("%-12s %-7s %10.1f %12ld %8s\n", file, way, f.milliseconds, f.peakGrowthKb / 1024,
                f.opened ? "yes" : "no");
}

}  // namespace

int main() {
    char pattern[] = "/tmp/c2openbench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    const std::string zeros = folder + "/zeros.mp3";
    const std::string music = folder + "/music.mp3";
    { std::ofstream(zeros, std::ios::binary); }
    if (truncate(zeros.c_str(), off_t{200} << 20) != 0) return 1;
    const std::string make =
        "ffmpeg -nostdin -y -v error -f lavfi -i 'sine=frequency=440:duration=240' -ac 2 "
        "-c:a libmp3lame " +
        music;
    if (std::system(make.c_str()) != 0) return 1;

    ICodec* codec = nullptr;
    if (!CreateCodec(&codec)) {
        std::fprintf(stderr, "the plug-in cannot load FFmpeg\n");
        return 1;
    }
    av_log_set_level(AV_LOG_QUIET);
    std::printf("%-12s %-7s %10s %12s %8s\n", "file", "way", "ms", "peak +MB", "opened");
    for (const std::string* path : {&zeros, &music}) {
        const char* name = path == &zeros ? "zeros 200MB" : "mp3 4 min";
        // Read once first, so that both ways find the file in the page cache.
        OpenWithFfmpeg(*path);
        Report(name, "ICodec", Measure([&] {
                   const bool opened = codec->Open(path->c_str()) != 0;
                   codec->Close();
                   return opened;
               }));
        Report(name, "ffmpeg", Measure([&] { return OpenWithFfmpeg(*path); }));
    }
    FreeCodec(codec);
    std::remove(zeros.c_str());
    std::remove(music.c_str());
    rmdir(folder.c_str());
    return 0;
}
