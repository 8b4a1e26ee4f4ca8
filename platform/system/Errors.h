// The last error code of the calling thread and the system's message text for a code.
#pragma once

#include <string>

#include "platform/Api.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_NOT_OWNER = 288;
constexpr DWORD ERROR_TOO_MANY_POSTS = 298;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

PLATFORM_API DWORD GetLastError();
PLATFORM_API void SetLastError(DWORD code);
// Maps a host errno value to the error code the rest of the system sees.
PLATFORM_API DWORD ErrorFromErrno(int err);
// The message text of an error code, at most maxChars units, one line or more as the
// system words it; empty when the system has none.
PLATFORM_API std::u16string FormatErrorMessage(DWORD code, size_t maxChars);
