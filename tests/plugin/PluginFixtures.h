// Shared helpers of the plug-in tests: the plug-in loaded as the player loads it, audio
// files made with the ffmpeg command, and decoding runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ICodec.h"
#include "platform/system/DynLib.h"

// A decoder library from the program's folder, through LoadLibraryW and GetProcAddress.
class PluginLibrary {
public:
    explicit PluginLibrary(const char16_t* fileName);
    ~PluginLibrary();
    bool loaded() const { return create_ && free_; }
    HMODULE module() const { return module_; }
    CreateCodecFunc create() const { return create_; }
    FreeCodecFunc free() const { return free_; }

private:
    HMODULE module_ = nullptr;
    CreateCodecFunc create_ = nullptr;
    FreeCodecFunc free_ = nullptr;
    ICodec* keepLoaded_ = nullptr;  // never freed
};

struct CodecRelease {
    FreeCodecFunc free;
    void operator()(ICodec* codec) const { free(codec); }
};
using CodecPtr = std::unique_ptr<ICodec, CodecRelease>;

// The process's plug-ins, each loaded once: avplug and the second decoder library.
const PluginLibrary& Plugin();
const PluginLibrary& ExtraPlugin();
// A new decoder object from one of them.
CodecPtr NewCodec(const PluginLibrary& plugin = Plugin());

// A scratch folder for this test program, removed at exit.
const std::string& ScratchFolder();
// Makes (once per run) ScratchFolder()/name with the ffmpeg command: "ffmpeg -y -v error
// <arguments> <file>". Fails the calling test when ffmpeg fails.
std::string MakeAudioFile(const std::string& name, const std::string& arguments);
// Writes bytes to ScratchFolder()/name and returns the path.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::string& path);
// What "ffmpeg -i FILE <outputArguments> -f s16le -" prints.
std::vector<uint8_t> ReferencePcm(const std::string& path, const std::string& outputArguments = "");

// Equal PCM, or where the two streams first differ, for a readable failure.
::testing::AssertionResult SamePcm(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected);

struct DecodeResult {
    std::vector<uint8_t> pcm;
    bool ended = false;         // a Decode returned 0 with last set
    bool lastOnlyAtEnd = true;  // last was never set on a call that returned 1
    bool stayedEnded = false;   // after the end, one more Decode returned 0, last, no bytes
    uint32_t startFrame = 0;    // what Seek reported
    bool seekOk = false;
};
// One decoding run: Seek(frame), then Decode into blocks of blockSize until the end or
// until maxBytes have come (0: no limit but a hang guard).
DecodeResult DecodeRun(ICodec* codec, uint32_t startFrame, uint32_t blockSize, size_t maxBytes = 0);

// Dominant frequency of the left channel of s16 PCM, from zero crossings.
double CrossingFrequency(const std::vector<uint8_t>& pcm, int channels, int rate);
