// The WAV file of the "wav:" device. The RIFF and data sizes are rewritten after every
// write, so whatever ends the process leaves a complete file behind. A change of format
// goes on in a new file beside the first, so nothing played before is lost.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/audio/WaveDevice.h"

namespace wave {
namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kMaxDataBytes = 0xFFFFFFFFu - 36;

void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}
bool WriteAt(int fd, const uint8_t* bytes, size_t count, off_t offset) {
    while (count > 0) {
        const ssize_t n = pwrite(fd, bytes, count, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// "out.wav" -> "out.N.wav"; a name without an extension gets ".N" at its end.
std::string NumberedPath(const std::string& path, int number) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) dot = path.size();
    return path.substr(0, dot) + "." + std::to_string(number) + path.substr(dot);
}

}  // namespace

WavSink* WavSink::ForPath(const std::string& path) {
    // One file per process; kept until the process ends so late writes stay safe.
    static std::mutex mutex;
    static WavSink* sink = nullptr;
    std::lock_guard lock(mutex);
    if (!sink) sink = new WavSink(path);
    return sink;
}

bool WavSink::Begin(const PcmFormat& format) {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0 && format.channels == format_.channels && format.rate == format_.rate) return true;
    std::string path = path_;
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
        // A device or a pipe named as the file has no neighbours: it takes the new format too.
        if (regularFile_) path = NumberedPath(path_, ++fileCount_);
    }
    failed_ = false;
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        std::fprintf(stderr,
                     "Cadenza2: cannot write the WAV file %s (%s); set CADENZA2_AUDIO to "
                     "a writable wav:PATH\n",
                     path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat info;
    if (fileCount_ == 1) regularFile_ = fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    if (fileCount_ > 1)
        std::fprintf(stderr, "Cadenza2: the sound format changed to %u channel(s) at %u Hz; writing %s\n",
                     format.channels, format.rate, path.c_str());
    current_ = path;
    format_ = format;
    dataBytes_ = 0;
    // A file that takes no more (a full disk) is said once; playing goes on regardless.
    if (!WriteHeader()) ReportFailedWrite();
    return true;
}

void WavSink::Write(const uint8_t* bytes, size_t count) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0 || failed_) return;
    count = std::min<size_t>(count, kMaxDataBytes - dataBytes_);
    if (count == 0) return;
    if (!WriteAt(fd_, bytes, count, kHeaderBytes + static_cast<off_t>(dataBytes_))) {
        ReportFailedWrite();
        return;
    }
    dataBytes_ += static_cast<uint32_t>(count);
    uint8_t size[4];
    Put32(size, 36 + dataBytes_);
    WriteAt(fd_, size, 4, 4);
    Put32(size, dataBytes_);
    WriteAt(fd_, size, 4, 40);
}

// Said once per run: a full disk would otherwise repeat it for every block.
void WavSink::ReportFailedWrite() {
    const int error = errno;
    failed_ = true;
    if (failureReported_) return;
    failureReported_ = true;
    std::fprintf(stderr, "Cadenza2: writing the WAV file %s failed (%s); the rest is not saved\n",
                 current_.c_str(), std::strerror(error ? error : EIO));
}

bool WavSink::WriteHeader() {
    uint8_t h[kHeaderBytes];
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + dataBytes_);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, WAVE_FORMAT_PCM);
    Put16(h + 22, format_.channels);
    Put32(h + 24, format_.rate);
    Put32(h + 28, format_.rate * format_.blockAlign);
    Put16(h + 32, format_.blockAlign);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes_);
    return WriteAt(fd_, h, sizeof h, 0);
}

}  // namespace wave
