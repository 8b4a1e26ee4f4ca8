/*
 * Opens regular files for reading and keeps the descriptor in an owning object. Open maps the
 * system path to a host path, takes a descriptor from OpenRegularDescriptor and notes the size;
 * the read and seek calls then work on that descriptor. The object holds at most one, with -1
 * standing for closed. A failed Open leaves a last error, while the read and seek calls only
 * return -1.
 */
#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/Paths.h"
#include "platform/system/Errors.h"

CRegularFile::~CRegularFile() {
    Close();
}

int OpenRegularDescriptor(const std::string& hostPath) {
    // Looked at before it is opened, so that no device sees an open; then opened without
    // blocking (a FIFO whose writer never comes) and checked again on the descriptor, in
    // case the name was swapped in between.
    struct stat named;
    if (stat(hostPath.c_str(), &named) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return -1;
    }
    if (!S_ISREG(named.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    const int descriptor = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        SetLastError(ErrorFromErrno(errno));
        return -1;
    }
    struct stat opened;
    // Device and inode together identify a file, so another regular file put under the same name
    // is refused too.
    if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino) {
        close(descriptor);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    // F_SETFL replaces the status flags as a whole, so the current ones are fetched and only
    // O_NONBLOCK is taken out.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

bool CRegularFile::Open(std::u16string_view systemPath) {
    // Closing first means a failed Open leaves the object closed with size 0, not still on the
    // previous file.
    Close();
    const std::string host = HostPathOf(systemPath);
    if (host.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    const int descriptor = OpenRegularDescriptor(host);
    if (descriptor < 0) return false;
    struct stat opened;
    if (fstat(descriptor, &opened) != 0) {
        SetLastError(ErrorFromErrno(errno));
        close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    size_ = static_cast<int64_t>(opened.st_size);
    return true;
}

void CRegularFile::Close() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
    size_ = 0;
}

int64_t CRegularFile::Read(void* buffer, size_t bytes) {
    if (descriptor_ < 0) return -1;
    ssize_t got;
    // A signal before any byte arrives gives EINTR, which is retried here and not reported.
    do {
        got = read(descriptor_, buffer, bytes);
    } while (got < 0 && errno == EINTR);
    return got;
}

int64_t CRegularFile::ReadAt(int64_t offset, void* buffer, size_t bytes) const {
    if (descriptor_ < 0 || offset < 0) return -1;
    ssize_t got;
    do {
        got = pread(descriptor_, buffer, bytes, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

int64_t CRegularFile::Seek(int64_t offset, int origin) {
    if (descriptor_ < 0) return -1;
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    return static_cast<int64_t>(lseek(descriptor_, static_cast<off_t>(offset), whence));
}
