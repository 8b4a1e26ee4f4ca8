// Files: folder enumeration and raw reading through system (backslash) paths.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Api.h"

constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;

struct FindData {
    DWORD attributes = 0;     // FILE_ATTRIBUTE_DIRECTORY for a folder
    std::u16string fileName;  // the name only, never "." or ".."
};

class FolderEnumeration;
struct FindHandleDeleter {
    PLATFORM_API void operator()(FolderEnumeration* e) const;
};
using FindHandle = std::unique_ptr<FolderEnumeration, FindHandleDeleter>;

// Enumerates "folder\pattern" where pattern is "*.*", "*" or "*.ext" (extension matched
// without regard to case). Names that cannot be shown inside the system are skipped.
// Null when the folder cannot be read or holds no match (last error set).
PLATFORM_API FindHandle FindFirstFileW(const char16_t* pathWithPattern, FindData* data);
// Next entry; FALSE at the end (last error ERROR_NO_MORE_FILES).
PLATFORM_API BOOL FindNextFileW(FolderEnumeration* find, FindData* data);

// A C stream opened through a system path ("rb" and the like); null with the last error set.
PLATFORM_API FILE* OpenFileW(const char16_t* path, const char* mode);
// Reads a whole file's bytes; false with the last error set.
PLATFORM_API bool ReadFileBytes(const char16_t* path, std::vector<unsigned char>& bytes);
// Attributes of a path; 0xFFFFFFFF when it does not exist.
PLATFORM_API DWORD GetFileAttributesW(const char16_t* path);
