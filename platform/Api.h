// Basic types and the export macro of the platform layer.
//
// The platform layer stands in for the handheld's operating system on Linux. Its
// operations keep the names and flag values the rest of the system was designed
// against, but every declaration here is our own.
#pragma once

#include <cstddef>
#include <cstdint>

#define PLATFORM_API __attribute__((visibility("default")))

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;  // 0x00BBGGRR
using DWORD_PTR = uintptr_t;

// Macros, as other libraries' headers (GLib's among them) define them with the same
// values: whichever comes first defines them, and the other keeps them.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Results of the multimedia operations (timer and wave output).
using MMRESULT = UINT;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

// Opaque kernel object (event, semaphore, mutex, thread). Closed with CloseHandle.
struct KernelObject;
using HANDLE = KernelObject*;
