// Kernel objects: threads, events, semaphores, a mutex, waits, interlocked counts, sleep.
//
// Every object is a HANDLE released with CloseHandle. Waits work on any of them:
// an event is signalled while set, a semaphore while its count is above 0, a mutex
// while nobody else owns it, a thread once it has ended.
#pragma once

#include <memory>

#include "platform/Api.h"

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;

constexpr DWORD STILL_ACTIVE = 259;  // GetExitCodeThread's code while the thread runs

using ThreadProc = DWORD (*)(void* param);

// Starts a thread running proc(param). Null on failure.
PLATFORM_API HANDLE CreateThread(ThreadProc proc, void* param);
// Raises or lowers a thread's priority where the host allows it; silently keeps the
// normal priority where it does not (still returns TRUE).
PLATFORM_API BOOL SetThreadPriority(HANDLE thread, int priority);
// The priority in effect (NORMAL when a raise was not allowed).
PLATFORM_API int GetThreadPriority(HANDLE thread);
// The value the thread's procedure returned; FALSE (code STILL_ACTIVE) while it still runs.
PLATFORM_API BOOL GetExitCodeThread(HANDLE thread, DWORD* code);
// A number for the calling thread, unique for the life of the process.
PLATFORM_API DWORD GetCurrentThreadId();
// A stand-in handle that means "the calling thread" to SetThreadPriority and
// GetThreadPriority, for any thread; closing it does nothing, waiting for it fails.
PLATFORM_API HANDLE GetCurrentThread();

// An event, unnamed (name null) or named. A named event is visible to other processes
// of the same user: when another process already owns the name, the returned handle
// addresses that process's event (SetEvent on it sets the owner's event) and the last
// error is ERROR_ALREADY_EXISTS. A name is freed when its owning process ends, however it ends.
PLATFORM_API HANDLE CreateEventW(BOOL manualReset, BOOL initialState, const char16_t* name);
// Finds a named event that this or another process owns. Null when there is none.
PLATFORM_API HANDLE OpenEventW(const char16_t* name);
PLATFORM_API BOOL SetEvent(HANDLE event);
PLATFORM_API BOOL ResetEvent(HANDLE event);

// A counting semaphore; ReleaseSemaphore fails (FALSE, count unchanged) when the count
// would pass maximum.
PLATFORM_API HANDLE CreateSemaphoreW(LONG initialCount, LONG maximumCount);
PLATFORM_API BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

// A recursive mutex; a wait takes it, ReleaseMutex gives it back (FALSE, ERROR_NOT_OWNER,
// from a thread that does not own it).
PLATFORM_API HANDLE CreateMutexW(BOOL initialOwner);
PLATFORM_API BOOL ReleaseMutex(HANDLE mutex);

// Waits until the object is signalled (and takes it: an auto-reset event resets, a
// semaphore counts down, a mutex is owned). WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
PLATFORM_API DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// Waits for any one of count objects: WAIT_OBJECT_0 + the index of the lowest signalled
// one, which alone is taken; WAIT_TIMEOUT; WAIT_FAILED. With waitAll, waits until all are
// signalled at once and takes them all (WAIT_OBJECT_0).
PLATFORM_API DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll,
                                          DWORD milliseconds);

PLATFORM_API BOOL CloseHandle(HANDLE object);

PLATFORM_API LONG InterlockedIncrement(LONG volatile* value);
PLATFORM_API LONG InterlockedDecrement(LONG volatile* value);

PLATFORM_API void Sleep(DWORD milliseconds);
// Milliseconds since an arbitrary start, wrapping at 2^32.
PLATFORM_API DWORD GetTickCount();

// Reads a flag raised with InterlockedIncrement by another thread.
inline LONG InterlockedRead(const LONG volatile* value) {
    return __atomic_load_n(value, __ATOMIC_ACQUIRE);
}

// Owner of a kernel object: closed when the owner lets go.
struct KernelHandleCloser {
    void operator()(KernelObject* object) const { CloseHandle(object); }
};
using KernelHandle = std::unique_ptr<KernelObject, KernelHandleCloser>;
