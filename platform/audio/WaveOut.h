// Waveform-audio output: queued PCM blocks played in order, one completion call per block.
//
// Three devices, chosen once per process by CADENZA2_AUDIO:
//   sdl        the sound device through SDL2 (the default; when it cannot be opened the
//              default says so on stderr once and plays to "null" instead)
//   null       plays in real time and discards
//   wav:PATH   plays in real time and writes what it plays, after the volume, to a WAV file
// CADENZA2_AUDIO_SPEED=N makes "null" and "wav:" play N times faster than real time.
#pragma once

#include "platform/Api.h"
#include "platform/audio/WaveFormat.h"

struct WaveOutDevice;
using HWAVEOUT = WaveOutDevice*;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

constexpr UINT WAVE_MAPPER = 0xFFFFFFFFu;  // -1: any device that can play the format

// waveOutOpen flags.
constexpr DWORD CALLBACK_NULL = 0x00000;
constexpr DWORD CALLBACK_FUNCTION = 0x30000;
constexpr DWORD WAVE_FORMAT_QUERY = 0x0001;  // only asks whether the format can be played

// Messages to the callback. Only WOM_DONE is sent.
constexpr UINT WOM_OPEN = 955;
constexpr UINT WOM_CLOSE = 956;
constexpr UINT WOM_DONE = 957;

// WAVEHDR flags.
constexpr DWORD WHDR_DONE = 0x01;  // not queued: finished, returned by a reset, or never written
constexpr DWORD WHDR_PREPARED = 0x02;
constexpr DWORD WHDR_INQUEUE = 0x10;

// One block of PCM. Fields and their order as on the handheld; pointers at host width.
struct WAVEHDR {
    char* lpData;           // the samples
    DWORD dwBufferLength;   // bytes in lpData to play
    DWORD dwBytesRecorded;  // unused for output
    DWORD_PTR dwUser;       // the caller's own value
    DWORD dwFlags;          // WHDR_*
    DWORD dwLoops;          // unused
    WAVEHDR* lpNext;        // owned by the output while the block is queued
    DWORD_PTR reserved;     // owned by the output while the block is queued
};

// Time formats of waveOutGetPosition.
constexpr UINT TIME_MS = 0x0001;
constexpr UINT TIME_SAMPLES = 0x0002;
constexpr UINT TIME_BYTES = 0x0004;

struct MMTIME {
    UINT wType;  // requested format; changed to TIME_SAMPLES when the request is not known
    union {
        DWORD ms;
        DWORD sample;  // sample frames
        DWORD cb;
    } u;
};

// The completion callback: (handle, WOM_DONE, instance, the WAVEHDR*, 0). It runs on a
// thread of the output and must not call back into the output.
using WaveOutProc = void (*)(HWAVEOUT hwo, UINT msg, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

// Opens the output for 16-bit PCM in the given format. *phwo is set only on success.
// WAVERR_BADFORMAT when the device cannot play the format.
PLATFORM_API MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT deviceId, const WAVEFORMATEX* format,
                                  DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
// Fails with WAVERR_STILLPLAYING while blocks are queued (reset first).
PLATFORM_API MMRESULT waveOutClose(HWAVEOUT hwo);
PLATFORM_API MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* header, UINT size);
PLATFORM_API MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* header, UINT size);
// Queues a prepared, not queued header. Blocks play in the order written, without gaps.
PLATFORM_API MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* header, UINT size);
PLATFORM_API MMRESULT waveOutPause(HWAVEOUT hwo);
PLATFORM_API MMRESULT waveOutRestart(HWAVEOUT hwo);
// Stops at once; every queued block has come back through the callback when this returns.
// The position restarts at 0.
PLATFORM_API MMRESULT waveOutReset(HWAVEOUT hwo);
// What has been heard since the open or the last reset.
PLATFORM_API MMRESULT waveOutGetPosition(HWAVEOUT hwo, MMTIME* time, UINT size);
// Left level in the low 16 bits, right in the high 16 bits (0 silence, 0xFFFF unchanged).
// The level belongs to the output device: handle 0 sets it before anything is open, and it
// holds for every later open.
PLATFORM_API MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD volume);
PLATFORM_API MMRESULT waveOutGetVolume(HWAVEOUT hwo, DWORD* volume);
