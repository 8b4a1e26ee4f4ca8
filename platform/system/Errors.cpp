#include "platform/system/Errors.h"

#include <cerrno>
#include <cstring>

#include "platform/text/Text.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;

struct ErrnoCode {
    int err;
    DWORD code;
};

// Host errno values and the codes the system knows them as. The first entry for a code
// is the errno whose text describes it.
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},       {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ENAMETOOLONG, ERROR_PATH_NOT_FOUND}, {ELOOP, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},        {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},         {EISDIR, ERROR_ACCESS_DENIED},
    {EBADF, ERROR_INVALID_HANDLE},        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EINVAL, ERROR_INVALID_PARAMETER},    {ERANGE, ERROR_INSUFFICIENT_BUFFER},
    {EEXIST, ERROR_ALREADY_EXISTS},       {EILSEQ, ERROR_NO_UNICODE_TRANSLATION},
};

// Codes no errno stands for, worded as the system words them.
struct CodeText {
    DWORD code;
    const char* text;
};
constexpr CodeText kOwnTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_TOO_MANY_POSTS, "Too many posts were made to a semaphore."},
};

// Host error codes not in the table above pass through with this offset, so that no
// host value is mistaken for one of the system's codes and its text can still be found.
constexpr DWORD kHostErrnoBase = 0x20000000u;

}  // namespace

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD code) {
    lastError = code;
}

DWORD ErrorFromErrno(int err) {
    if (err == 0) return ERROR_SUCCESS;
    for (const ErrnoCode& entry : kErrnoCodes)
        if (entry.err == err) return entry.code;
    return kHostErrnoBase + static_cast<DWORD>(err);
}

std::u16string FormatErrorMessage(DWORD code, size_t maxChars) {
    const char* text = nullptr;
    for (const CodeText& entry : kOwnTexts)
        if (entry.code == code) text = entry.text;
    int err = 0;
    if (!text) {
        for (const ErrnoCode& entry : kErrnoCodes) {
            if (entry.code == code) {
                err = entry.err;
                break;
            }
        }
        if (!err && code > kHostErrnoBase && code < kHostErrnoBase + 4096)
            err = static_cast<int>(code - kHostErrnoBase);
    }
    char buffer[256];
    if (err) {
        // The GNU strerror_r returns its text, which may or may not be our buffer.
        text = strerror_r(err, buffer, sizeof buffer);
        if (!text || std::strncmp(text, "Unknown error", 13) == 0) text = nullptr;
    }
    if (!text) return {};
    std::u16string message = Utf8ToUtf16(text);
    if (message.size() > maxChars) {
        message.resize(maxChars);
        // Never leave half a surrogate pair at the end.
        if (!message.empty() && message.back() >= 0xD800 && message.back() <= 0xDBFF) message.pop_back();
    }
    return message;
}
