// Dynamic libraries: load by path, find an export by name, unload.
#pragma once

#include "platform/Api.h"

struct LoadedLibrary;
using HMODULE = LoadedLibrary*;

// path: a system path, or a bare library file name (a soname such as
// "libavformat.so.59") that the host's loader searches for. Null with the last error set.
PLATFORM_API HMODULE LoadLibraryW(const char16_t* path);
PLATFORM_API void* GetProcAddress(HMODULE module, const char* name);
PLATFORM_API BOOL FreeLibrary(HMODULE module);
// The library that holds the given address (a plug-in answers GetModule with it); null
// when none. The handle is borrowed: it stays valid while the library stays loaded and
// is not passed to FreeLibrary.
PLATFORM_API HMODULE ModuleOfAddress(const void* address);
