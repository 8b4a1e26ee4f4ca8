// The producing half of the playback engine: the PCM ring of four blocks and the decode
// thread that fills them through the selected plug-in.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "ICodec.h"
#include "platform/kernel/Kernel.h"
#include "player/engine/CodecList.h"

class CDecoder {
public:
    static constexpr uint32_t kRingBytes = 76800;
    static constexpr uint32_t kBlockCount = 4;

    // Loads the plug-ins of pluginFolder (empty: the program's folder) and starts the
    // decode thread, parked.
    explicit CDecoder(std::u16string_view pluginFolder = {});
    ~CDecoder();
    CDecoder(const CDecoder&) = delete;
    CDecoder& operator=(const CDecoder&) = delete;

    // Blocks of a tenth of a second of fmt; called while the decode thread is parked.
    void ResetRing(const WAVEFORMATEX* fmt);
    // Whether the ring holds four tenth-of-a-second blocks of fmt.
    static bool FitsRing(const WAVEFORMATEX& fmt);

    // The decode thread fills free blocks.
    void StartRun() {
        ResetEvent(parkEvent_.get());
        SetEvent(runEvent_.get());
    }
    // It stops filling; a wait for a free block ends at once, so LockDecode soon returns.
    void ParkRun() {
        ResetEvent(runEvent_.get());
        SetEvent(parkEvent_.get());
    }
    void LockDecode() { WaitForSingleObject(decodeLock_.get(), INFINITE); }
    void UnlockDecode() { ReleaseMutex(decodeLock_.get()); }
    // Waits for the next filled block, in ring order.
    AudioBlock& TakeFilledBlock();
    // A block the wave output has finished may be filled again (any thread).
    void ReturnBlock() { ReleaseSemaphore(freeBlocks_.get(), 1, nullptr); }

    CCodecList& Codecs() { return codecs_; }
    std::u16string& Path() { return path_; }
    const uint8_t* Ring() const { return ring_.get(); }
    uint32_t RingLength() const { return ringLength_; }
    const AudioBlock& Block(uint32_t i) const { return blocks_[i]; }
    uint32_t BlockSize() const { return blocks_[0].capacity; }
    // Returns of the decode thread's waits, for measuring how often it wakes.
    uint64_t Wakes() const { return wakes_.load(std::memory_order_relaxed); }

private:
    static DWORD DecodeLoop(void* self);
    void FillBlock(AudioBlock& block);

    std::unique_ptr<uint8_t[]> ring_;
    std::unique_ptr<uint8_t[]> scratch_;  // what the codec decodes into, one block
    uint32_t ringLength_ = kRingBytes;
    AudioBlock blocks_[kBlockCount] = {};
    uint32_t readIndex_ = 0;
    uint32_t writeIndex_ = 0;
    KernelHandle filledBlocks_;
    KernelHandle freeBlocks_;
    WAVEFORMATEX format_ = {};
    CCodecList codecs_;
    std::u16string path_;
    KernelHandle decodeThread_;
    LONG volatile stopFlag_ = 0;
    KernelHandle runEvent_;
    KernelHandle parkEvent_;  // set while parked
    KernelHandle stopEvent_;  // set once, on destruction
    KernelHandle decodeLock_;
    std::atomic<uint64_t> wakes_{0};
};
