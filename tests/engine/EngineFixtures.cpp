/*
 * Supplies what the engine tests share: throwaway folders, plug-in paths, sample audio and a
 * receiver for window messages. Paths are found from the program's own location and turned into
 * the system form the engine takes. Audio comes from the ffmpeg command, which writes tones to
 * files and decodes files to raw samples that can serve as a reference, while WAV files are
 * checked and read here. The message sink passes its own address off as a window handle, so posts
 * from other threads land in a locked list on which a test can wait.
 */
#include "EngineFixtures.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "ICodec.h"
#include "platform/files/Paths.h"
#include "platform/system/DynLib.h"

namespace enginetest {

namespace {

// Keeps avplug, and the FFmpeg libraries it loads, in memory for the whole run. The
// engines under test load and unload them many times; what those libraries keep in their
// own globals would look like leaks once they are unloaded.
class PinAvplug : public ::testing::Environment {
public:
    void SetUp() override {
        HMODULE avplug = LoadLibraryW(JoinPath(FolderOf(ModulePath()), u"libavplug.so").c_str());
        // Without the library the run goes on unpinned instead of failing.
        if (!avplug) return;
        auto create = reinterpret_cast<CreateCodecFunc>(GetProcAddress(avplug, kCreateCodecName));
        if (create) create(&pinned);
    }
    static inline ICodec* pinned = nullptr;  // never freed: it holds the libraries
};
// Initialised before main, so the environment is registered by the time the tests start.
// googletest takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const g_pin = ::testing::AddGlobalTestEnvironment(new PinAvplug);

}  // namespace

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter separates folders made within the same clock tick.
    path_ =
        fs::temp_directory_path() / ("c2engine-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    fs::remove_all(path_, ignored);
}

std::u16string SystemPath(const fs::path& host) {
    return SystemPathOf(host.string());
}

fs::path ProgramFolder() {
    return fs::path(HostPathOf(ModulePath())).parent_path();
}

std::u16string TestPluginFolder(const std::string& name) {
    return SystemPath(ProgramFolder() / "engine-plugins" / name);
}

// -nostdin and -y keep ffmpeg from stopping to ask a question. A missing program gives false as
// well, since the shell then returns a nonzero status.
bool Ffmpeg(const std::string& arguments) {
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments;
    return std::system(command.c_str()) == 0;
}

bool MakeTone(const fs::path& file, int seconds, int rate, int channels, const std::string& codecArguments) {
    // ffmpeg applies options to the file that follows them, so the channel count and codec
    // arguments stand between the input and the output.
    return Ffmpeg("-f lavfi -i \"sine=frequency=440:sample_rate=" + std::to_string(rate) +
                  ":duration=" + std::to_string(seconds) + "\" -ac " + std::to_string(channels) + " " +
                  codecArguments + " \"" + file.string() + "\"");
}

std::vector<uint8_t> DecodeWithFfmpeg(const fs::path& file) {
    // No rate or channel count is given, so the samples keep those of the file; "-" sends them to
    // the pipe without a header.
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -i \"" + file.string() +
                                "\" -f s16le -acodec pcm_s16le -";
    std::vector<uint8_t> bytes;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    pclose(pipe);
    return bytes;
}

WavFile ReadWav(const fs::path& file) {
    WavFile wav;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    wav.fileBytes = all.size();
    // Neither reader checks bounds, so they are used only after the 44-byte test below.
    auto u16 = [&](size_t at) { return static_cast<unsigned>(all[at] | (all[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | (u16(at + 2) << 16)); };
    if (all.size() < 44 || std::memcmp(all.data(), "RIFF", 4) != 0 ||
        std::memcmp(all.data() + 8, "WAVEfmt ", 8) != 0 || std::memcmp(all.data() + 36, "data", 4) != 0)
        return wav;
    wav.channels = u16(22);
    wav.rate = u32(24);
    wav.declaredBytes = u32(40);
    // The RIFF size leaves out its own first 8 bytes: 1000 bytes of data make it 1036 in a file of
    // 1044.
    const bool riffMatches = u32(4) == 36 + wav.declaredBytes;
    // The sum is taken in 64 bits, so a declared size near 4 GiB cannot wrap round and pass.
    if (!riffMatches || 44 + uint64_t{wav.declaredBytes} > all.size()) return wav;
    wav.data.assign(all.begin() + 44, all.begin() + 44 + wav.declaredBytes);
    // Set last: uncompressed PCM, 16 bits, and a frame size that agrees with the channel count.
    wav.valid = u16(20) == 1 && u16(34) == 16 && u16(32) == wav.channels * 2;
    return wav;
}

BOOL MessageSink::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle must be the address of a living sink cast to HWND; it is never looked up as a
    // window.
    auto* sink = reinterpret_cast<MessageSink*>(window);
    std::lock_guard lock(sink->mutex_);
    sink->messages_.push_back({message, wParam, lParam});
    sink->arrived_.notify_all();
    return TRUE;
}

bool MessageSink::WaitFor(UINT message, size_t count, int timeoutMs) {
    std::unique_lock lock(mutex_);
    // Counts everything since the last Clear, so messages that came before the call count too. The
    // result is false if the time runs out first.
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        size_t n = 0;
        for (const Message& m : messages_) n += m.message == message;
        return n >= count;
    });
}

size_t MessageSink::Count(UINT message) {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const Message& m : messages_) n += m.message == message;
    return n;
}

std::vector<MessageSink::Message> MessageSink::Messages() {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller can walk it while other threads go on
    // posting.
    return messages_;
}

void MessageSink::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

}  // namespace enginetest
