// The decoder plug-in contract, shared by the player and every plug-in library.
//
// A plug-in is a shared library in the program's folder that exports CreateCodec and
// FreeCodec (extern "C", looked up by name). The decoder object lives and dies inside the
// plug-in; the host only calls through the table of virtual operations below, whose slot
// order is the contract.
#pragma once

#include <cstdint>

#include "platform/audio/WaveFormat.h"
#include "platform/system/DynLib.h"

// One block of PCM memory owned by the host; Decode only writes into it.
struct AudioBlock {
    uint8_t* data;      // start of the block
    uint32_t capacity;  // size in bytes
    uint32_t filled;    // bytes already written; the host zeroes it, Decode advances it
    int32_t last;       // Decode sets 1 when the stream has ended (or failed)
};

// The decoder object. No virtual destructor: objects are destroyed by FreeCodec of the
// library that made them, never through this interface.
class ICodec {
public:
    // Slot 0: the plug-in library that made the object; the host finds FreeCodec in it.
    virtual HMODULE GetModule() = 0;
    // Slot 1: null-terminated array of extensions without the dot, valid while the object lives.
    virtual const char16_t* const* GetExtensions() = 0;
    // Slot 2: opens a file. path is in the system code page (UTF-8): a system path
    // (backslash form) or a host path. 1 opened, 0 failed (nothing left open).
    virtual int32_t Open(const char* path) = 0;
    // Slot 3: releases what Open acquired. Called after every successful Open.
    virtual void Close() = 0;
    // Slot 4: length of the open file in sample frames.
    virtual uint32_t GetLength() = 0;
    // Slot 5: the format of the PCM Decode delivers; valid until Close or the next Open.
    virtual const WAVEFORMATEX* GetFormat() = 0;
    // Slot 6: bit rate of the open stream in bits per second.
    virtual int32_t GetBitRate() = 0;
    // Slot 7: starts a decoding run at frame; stores the frame decoding really starts at
    // through out. Nonzero when decoding can start.
    virtual int32_t Seek(uint32_t frame, uint32_t* out) = 0;
    // Slot 8: ends the run begun by Seek and drops its undelivered data.
    virtual void Stop() = 0;
    // Slot 9: appends PCM at data + filled, never more than capacity - filled. May add
    // nothing and still return 1. At the end of the stream or on an error: last = 1, returns 0.
    virtual int32_t Decode(AudioBlock* block) = 0;
    // Slot 10: "\r\n"-separated lines about the open file; valid until the next Open.
    virtual const char16_t* GetInfo() = 0;

protected:
    ~ICodec() = default;
};

#define CODEC_EXPORT extern "C" __attribute__((visibility("default")))

// Exports of every plug-in library.
// Nonzero with a new object stored through out; 0 with nothing stored and nothing to free.
CODEC_EXPORT int32_t CreateCodec(ICodec** out);
// Destroys an object made by CreateCodec of the same library; null does nothing.
CODEC_EXPORT void FreeCodec(ICodec* codec);

// The forms the host looks the exports up in (GetProcAddress by name).
extern "C" {
using CreateCodecFunc = int32_t (*)(ICodec** out);
using FreeCodecFunc = void (*)(ICodec* codec);
}
constexpr const char* kCreateCodecName = "CreateCodec";
constexpr const char* kFreeCodecName = "FreeCodec";
