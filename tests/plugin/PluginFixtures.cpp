/*
 * Loads the decoder libraries, makes and reads the audio files, and drives a decoder through whole
 * runs whose PCM can be compared with the ffmpeg command's. Libraries and the scratch folder are
 * function-local statics, created on first use and torn down at exit. Codecs from NewCodec carry
 * their library's free function, so they must be released before that teardown. Generated files
 * are kept by name for the whole process, so tests share them.
 */
#include "PluginFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files/Paths.h"

PluginLibrary::PluginLibrary(const char16_t* fileName) {
    const std::u16string path = JoinPath(FolderOf(ModulePath()), fileName);
    module_ = LoadLibraryW(path.c_str());
    // A failed load, like a missing entry point below, is not reported here; it leaves loaded()
    // false for callers to check.
    if (!module_) return;
    create_ = reinterpret_cast<CreateCodecFunc>(GetProcAddress(module_, kCreateCodecName));
    free_ = reinterpret_cast<FreeCodecFunc>(GetProcAddress(module_, kFreeCodecName));
    // One decoder object lives for the whole run, so that FFmpeg's libraries are loaded
    // once: each unload of them leaks what their dependencies allocate when loaded, which
    // LeakSanitizer would report against this program.
    if (create_) create_(&keepLoaded_);
}

PluginLibrary::~PluginLibrary() {
    if (module_) FreeLibrary(module_);
}

const PluginLibrary& Plugin() {
    static PluginLibrary library(u"libavplug.so");
    return library;
}

const PluginLibrary& ExtraPlugin() {
    static PluginLibrary library(u"libavplug_extra.so");
    return library;
}

CodecPtr NewCodec(const PluginLibrary& plugin) {
    // The null deleter is harmless: unique_ptr does not call its deleter when it holds null.
    if (!plugin.loaded()) return CodecPtr(nullptr, CodecRelease{nullptr});
    ICodec* codec = nullptr;
    if (!plugin.create()(&codec)) return CodecPtr(nullptr, CodecRelease{plugin.free()});
    return CodecPtr(codec, CodecRelease{plugin.free()});
}

namespace {

struct Scratch {
    std::string folder;
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "c2plugin-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence the writable string. On failure folder stays
        // empty, and the destructor then removes nothing.
        if (mkdtemp(pattern.data())) folder = pattern;
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

// Makes text a single shell word. A quote inside closes the string, adds an escaped quote and
// reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.folder;
}

// The cache is keyed by name alone, so a second call with the same name and other arguments
// returns the first file. Failures are remembered too: ffmpeg is not run again, but each caller's
// test still fails.
std::string MakeAudioFile(const std::string& name, const std::string& arguments) {
    static std::map<std::string, bool> made;
    std::string path = ScratchFolder() + "/" + name;
    auto found = made.find(name);
    if (found == made.end()) {
        // The arguments go in unquoted because they hold several shell words; only the path is
        // quoted.
        const std::string command = "ffmpeg -nostdin -y -v error " + arguments + " " + Quoted(path);
        found = made.emplace(name, std::system(command.c_str()) == 0).first;
    }
    EXPECT_TRUE(found->second) << "ffmpeg could not make " << name << " from: " << arguments;
    return path;
}

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = ScratchFolder() + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReferencePcm(const std::string& path, const std::string& outputArguments) {
    std::vector<uint8_t> pcm;
    const std::string command =
        "ffmpeg -nostdin -v error -i " + Quoted(path) + " " + outputArguments + " -f s16le -";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return pcm;
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) pcm.insert(pcm.end(), chunk, chunk + got);
    pclose(pipe);
    return pcm;
}

::testing::AssertionResult SamePcm(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // If one stream is a prefix of the other, the search below stops at this length and no samples
    // are printed, only the sizes and the position.
    size_t common = std::min(actual.size(), expected.size());
    size_t at = 0;
    while (at < common && actual[at] == expected[at]) ++at;
    ::testing::AssertionResult failure = ::testing::AssertionFailure()
                                         << "decoded " << actual.size() << " bytes, expected " << expected.size()
                                         << ", first difference at byte " << at;
    // The 16-bit samples around it, decoded then expected.
    const size_t first = at & ~size_t{1};
    // Starts on the even byte at or before the difference and shows up to four samples: a
    // difference at byte 7 prints those at 6, 8, 10 and 12.
    for (size_t i = first; i + 1 < common && i < first + 8; i += 2) {
        failure << (i == first ? ": " : ", ") << static_cast<int16_t>(actual[i] | actual[i + 1] << 8) << "/"
                << static_cast<int16_t>(expected[i] | expected[i + 1] << 8);
    }
    return failure;
}

DecodeResult DecodeRun(ICodec* codec, uint32_t startFrame, uint32_t blockSize, size_t maxBytes) {
    DecodeResult result;
    result.seekOk = codec->Seek(startFrame, &result.startFrame) != 0;
    if (!result.seekOk) return result;
    std::vector<uint8_t> block(blockSize);
    // No real file of these tests needs a tenth of this many calls.
    const size_t callLimit = 4000000;
    size_t calls = 0;
    AudioBlock audio{block.data(), blockSize, 0, 0};
    while (calls < callLimit) {
        audio.filled = 0;
        audio.last = 0;
        int32_t more = 1;
        // One Decode may fill only part of the block, so calls repeat on the same AudioBlock, with
        // filled carrying the position, until it is full or the run ends.
        while (more && audio.filled < audio.capacity && calls < callLimit) {
            more = codec->Decode(&audio);
            ++calls;
            if (more && audio.last) result.lastOnlyAtEnd = false;
        }
        // Appended before the end is handled, so bytes delivered by the final call are kept.
        result.pcm.insert(result.pcm.end(), block.begin(), block.begin() + audio.filled);
        if (!more) {
            result.ended = audio.last == 1;
            // A fresh block, so filled and last can only come from this extra call.
            AudioBlock after{block.data(), blockSize, 0, 0};
            result.stayedEnded = codec->Decode(&after) == 0 && after.last == 1 && after.filled == 0;
            break;
        }
        // Checked once per block, so the result can overshoot: with blocks of 17640 and maxBytes
        // 20000, two full blocks give 35280 bytes.
        if (maxBytes && result.pcm.size() >= maxBytes) break;
    }
    codec->Stop();
    return result;
}

// Counts only rising crossings, one per cycle of a plain tone, and divides by the duration: 440
// crossings in 22050 frames at 44100 Hz give 880 Hz. PCM without a whole frame gives 0.
double CrossingFrequency(const std::vector<uint8_t>& pcm, int channels, int rate) {
    const size_t frames = pcm.size() / (2 * channels);
    int crossings = 0;
    int16_t previous = 0;
    for (size_t i = 0; i < frames; ++i) {
        int16_t sample = static_cast<int16_t>(pcm[i * 2 * channels] | (pcm[i * 2 * channels + 1] << 8));
        if (i > 0 && previous < 0 && sample >= 0) ++crossings;
        previous = sample;
    }
    return frames ? crossings * static_cast<double>(rate) / static_cast<double>(frames) : 0.0;
}
