// The file a decoder object plays, as FFmpeg's demuxer sees it: a regular file read
// through our own descriptor, never a name FFmpeg opens itself, with a bound on what the
// demuxer may read and how long it may take while it opens and analyses the file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/files/RegularFile.h"
#include "plugin/AvApi.h"

class CAvInput {
public:
    explicit CAvInput(const AvApi& api) : api_(api) {}
    ~CAvInput() { Close(); }
    CAvInput(const CAvInput&) = delete;
    CAvInput& operator=(const CAvInput&) = delete;

    // path: a system path, or a host path (as the tests give it). Anything but a regular
    // file is refused before FFmpeg sees it. False with nothing open.
    bool Open(const char* path);
    // The same file opened and analysed again: the demuxer as right after Open. False
    // with nothing open.
    bool Reopen();
    void Close();

    AVFormatContext* context() const { return context_; }
    const CRegularFile& file() const { return file_; }

    // Probing reads at most this much, and opening and analysing a file ends after this
    // long or after reading this many bytes, whatever the demuxer still hopes to find.
    static constexpr int64_t kProbeBytes = 1 << 20;
    static constexpr int64_t kAnalyseMicroseconds = 1000000;
    static constexpr std::chrono::milliseconds kOpenTime{1000};
    static constexpr int64_t kOpenBytes = 32 << 20;

private:
    bool OpenDemuxer();
    void CloseDemuxer();
    bool OverBudget() const;

    static int ReadPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekPacket(void* opaque, int64_t offset, int whence);
    static int Interrupted(void* opaque);
    static int RefuseFurtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**);

    const AvApi& api_;
    CRegularFile file_;
    std::string name_;  // for the demuxers' guess by extension
    AVIOContext* io_ = nullptr;
    AVFormatContext* context_ = nullptr;
    // The bound of an opening: armed while the demuxer opens and analyses the file.
    bool bounded_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    int64_t boundedBytes_ = 0;
};
