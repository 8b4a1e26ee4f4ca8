// A regular file opened for reading without ever blocking on what its name leads to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Api.h"

class CRegularFile {
public:
    CRegularFile() = default;
    PLATFORM_API ~CRegularFile();
    CRegularFile(const CRegularFile&) = delete;
    CRegularFile& operator=(const CRegularFile&) = delete;

    // Opens a system path for reading. Anything but a regular file (links followed) is
    // refused before it is opened for reading: a FIFO, a device, a socket or a folder
    // fails at once with ERROR_ACCESS_DENIED, and a missing file with its own error.
    PLATFORM_API bool Open(std::u16string_view systemPath);
    PLATFORM_API void Close();
    bool IsOpen() const { return descriptor_ >= 0; }

    // Bytes read at the current position: 0 at the end, -1 on an error.
    PLATFORM_API int64_t Read(void* buffer, size_t bytes);
    // Bytes read at offset without moving the current position: 0 at the end, -1 on an error.
    PLATFORM_API int64_t ReadAt(int64_t offset, void* buffer, size_t bytes) const;
    // The new position, or -1. origin: 0 from the start, 1 from the current position, 2 from the end.
    PLATFORM_API int64_t Seek(int64_t offset, int origin);
    // The size when the file was opened.
    int64_t Size() const { return size_; }

private:
    int descriptor_ = -1;
    int64_t size_ = 0;
};

// Inside the platform layer: a descriptor of the regular file at a host path, opened for
// reading; anything else is refused as Open above refuses it. -1 with the last error set.
int OpenRegularDescriptor(const std::string& hostPath);
