// Dynamic libraries: load by path, find an export by name, unload.
#pragma once

#include "platform/Api.h"

struct LoadedLibrary;
using HMODULE = LoadedLibrary*;

// path: a system path, or a bare library file name (a soname such as
// "libavformat.so.59") that the host's loader searches for. Null with the last error set.
// Loading a library again gives the same handle and counts one more reference.
PLATFORM_API HMODULE LoadLibraryW(const char16_t* path);
// An export of the library itself (not of the libraries it links); null with
// ERROR_PROC_NOT_FOUND.
PLATFORM_API void* GetProcAddress(HMODULE module, const char* name);
// Gives back one reference; FALSE for a handle with none left (a borrowed one).
PLATFORM_API BOOL FreeLibrary(HMODULE module);
// The library that holds the given address (a plug-in answers GetModule with it); null
// when none. The handle is borrowed: it stays valid while the library stays loaded and
// is not passed to FreeLibrary.
PLATFORM_API HMODULE ModuleOfAddress(const void* address);
