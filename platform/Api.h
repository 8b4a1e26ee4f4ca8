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

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Opaque kernel object (event, semaphore, mutex, thread). Closed with CloseHandle.
struct KernelObject;
using HANDLE = KernelObject*;
