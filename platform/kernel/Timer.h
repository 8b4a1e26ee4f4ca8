// Multimedia timer: one-shot or periodic expiries on the platform's timer thread, each
// either setting an event or calling a function.
#pragma once

#include "platform/Api.h"

using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                DWORD_PTR reserved2);

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;
constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;
constexpr UINT TIME_CALLBACK_EVENT_SET = 0x0010;
constexpr UINT TIME_CALLBACK_EVENT_PULSE = 0x0020;

constexpr MMRESULT TIMERR_NOERROR = 0;

// Starts a timer; returns its identifier, 0 when refused (delay 0, or a missing event or
// callback). With TIME_CALLBACK_EVENT_SET every expiry sets the event (a kernel event of
// platform/Kernel.h); with TIME_CALLBACK_EVENT_PULSE it sets and at once resets it.
// Periodic expiries keep to the start time's grid: a late one does not shift the next.
// resolution is accepted and ignored (the host's timers are finer than 1 ms).
PLATFORM_API MMRESULT timeSetEvent(UINT delay, UINT resolution, HANDLE event, DWORD_PTR user, UINT flags);
PLATFORM_API MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                                   UINT flags);
// Stops a timer. Once it returns the timer touches its event or callback no more (a
// callback already running on the timer thread is waited for, except from inside it).
PLATFORM_API MMRESULT timeKillEvent(UINT timerId);
// Milliseconds since an arbitrary start.
PLATFORM_API DWORD timeGetTime();
