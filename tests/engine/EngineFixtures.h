// Shared pieces of the engine's tests: temporary folders, audio made by the ffmpeg
// command, WAV files read back, and a message sink standing in for the player's window.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/Window.h"

namespace enginetest {

// A fresh folder below the system's temporary folder, removed again at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The system (backslash) path of a host path.
std::u16string SystemPath(const std::filesystem::path& host);
// Host folder of the program (where the tests and the plug-ins are).
std::filesystem::path ProgramFolder();
// System path of the folder holding one of the test plug-ins.
std::u16string TestPluginFolder(const std::string& name);

// Runs the ffmpeg command with the arguments; true when it succeeded.
bool Ffmpeg(const std::string& arguments);
// A sine tone file made by ffmpeg.
bool MakeTone(const std::filesystem::path& file, int seconds, int rate, int channels,
              const std::string& codecArguments = "");
// The file decoded by the ffmpeg command to interleaved signed 16-bit PCM.
std::vector<uint8_t> DecodeWithFfmpeg(const std::filesystem::path& file);

struct WavFile {
    bool valid = false;
    unsigned channels = 0;
    unsigned rate = 0;
    uint32_t declaredBytes = 0;  // the data chunk's size field
    uint64_t fileBytes = 0;
    std::vector<uint8_t> data;
};
WavFile ReadWav(const std::filesystem::path& file);

// Records the messages the engine posts; its address serves as the window handle.
class MessageSink {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    HWND Window() { return reinterpret_cast<HWND>(this); }
    static BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Waits until count messages of this number have arrived; false on time-out.
    bool WaitFor(UINT message, size_t count, int timeoutMs);
    size_t Count(UINT message);
    std::vector<Message> Messages();
    void Clear();

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Message> messages_;
};

}  // namespace enginetest
