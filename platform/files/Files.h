// Files: folder enumeration and raw reading through system (backslash) paths.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Api.h"

constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;  // a file
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

struct FindData {
    DWORD attributes = 0;     // FILE_ATTRIBUTE_DIRECTORY for a folder, else FILE_ATTRIBUTE_NORMAL
    std::u16string fileName;  // the name only, never "." or ".."
};

class FolderEnumeration;
struct FindHandleDeleter {
    PLATFORM_API void operator()(FolderEnumeration* e) const;
};
using FindHandle = std::unique_ptr<FolderEnumeration, FindHandleDeleter>;

// Enumerates "folder\pattern" where pattern is "*.*" (everything), or a name with the
// wildcards "*" and "?" such as "*" or "*.ext" (matched without regard to case). Entries
// come sorted by name without regard to case; symbolic links are followed. Only folders
// and regular files are listed: names that cannot be shown inside the system, links that
// lead nowhere, FIFOs, devices and sockets are skipped.
// Null when the folder cannot be read (ERROR_PATH_NOT_FOUND and the like) or holds no
// match (ERROR_FILE_NOT_FOUND).
PLATFORM_API FindHandle FindFirstFileW(const char16_t* pathWithPattern, FindData* data);
// Next entry; FALSE at the end (last error ERROR_NO_MORE_FILES).
PLATFORM_API BOOL FindNextFileW(FolderEnumeration* find, FindData* data);

// A C stream opened through a system path ("rb" and the like); null with the last error set.
// Reading modes ("r", "rb") open regular files only (links followed): a FIFO, a device, a
// socket or a folder fails at once with ERROR_ACCESS_DENIED, without blocking.
PLATFORM_API FILE* OpenFileW(const char16_t* path, const char* mode);
// Reads a whole file's bytes; false with the last error set.
PLATFORM_API bool ReadFileBytes(const char16_t* path, std::vector<unsigned char>& bytes);
// Attributes of a path (links followed); 0xFFFFFFFF when it does not exist.
PLATFORM_API DWORD GetFileAttributesW(const char16_t* path);
// The host's identity of the file or folder a path leads to (links followed): equal
// identities are the same folder, which shows link loops. false with the last error set.
PLATFORM_API bool GetFileIdentity(const char16_t* path, uint64_t* device, uint64_t* inode);
