#include "player/engine/Decoder.h"

#include <atomic>
#include <cstring>

CDecoder::CDecoder(std::u16string_view pluginFolder) {
    ring_ = std::make_unique<uint8_t[]>(kRingBytes);
    scratch_ = std::make_unique<uint8_t[]>(kRingBytes / kBlockCount);
    if (pluginFolder.empty())
        codecs_.Discover();
    else
        codecs_.Discover(pluginFolder);
    runEvent_.reset(CreateEventW(TRUE, FALSE, nullptr));
    parkEvent_.reset(CreateEventW(TRUE, TRUE, nullptr));
    stopEvent_.reset(CreateEventW(TRUE, FALSE, nullptr));
    decodeLock_.reset(CreateMutexW(FALSE));
    decodeThread_.reset(CreateThread(&CDecoder::DecodeLoop, this));
}

CDecoder::~CDecoder() {
    InterlockedIncrement(&stopFlag_);
    SetEvent(stopEvent_.get());  // ends whichever wait the thread is in at once
    WaitForSingleObject(decodeThread_.get(), INFINITE);
    decodeThread_.reset();
    decodeLock_.reset();
    runEvent_.reset();
    stopEvent_.reset();
    parkEvent_.reset();
    path_.clear();
    codecs_.UnloadAll();
    filledBlocks_.reset();
    freeBlocks_.reset();
    ring_.reset();
}

bool CDecoder::FitsRing(const WAVEFORMATEX& fmt) {
    return fmt.nBlockAlign > 0 && fmt.nAvgBytesPerSec / 10 >= fmt.nBlockAlign &&
           uint64_t{fmt.nAvgBytesPerSec / 10} * kBlockCount <= kRingBytes;
}

void CDecoder::ResetRing(const WAVEFORMATEX* fmt) {
    std::memcpy(&format_, fmt, sizeof format_);
    // Whole frames only, so that no frame is split between two blocks.
    const uint32_t align = format_.nBlockAlign ? format_.nBlockAlign : 1;
    const uint32_t blockSize = format_.nAvgBytesPerSec / 10 / align * align;
    ringLength_ = kBlockCount * blockSize;
    for (uint32_t i = 0; i < kBlockCount; ++i) {
        blocks_[i] = AudioBlock{};
        blocks_[i].data = ring_.get() + i * blockSize;
        blocks_[i].capacity = blockSize;
    }
    readIndex_ = writeIndex_ = 0;
    filledBlocks_.reset();
    freeBlocks_.reset();
    filledBlocks_.reset(CreateSemaphoreW(0, kBlockCount));
    freeBlocks_.reset(CreateSemaphoreW(kBlockCount, kBlockCount));
}

AudioBlock& CDecoder::TakeFilledBlock() {
    WaitForSingleObject(filledBlocks_.get(), INFINITE);
    AudioBlock& block = blocks_[readIndex_];
    readIndex_ = (readIndex_ + 1) % kBlockCount;
    return block;
}

DWORD CDecoder::DecodeLoop(void* self) {
    auto* d = static_cast<CDecoder*>(self);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    // Every wait also ends on the stop event (listed first, so it wins), so that the
    // destructor never waits out a time-out.
    const auto waitOr = [d](HANDLE object, DWORD milliseconds) {
        const HANDLE objects[2] = {d->stopEvent_.get(), object};
        return WaitForMultipleObjects(2, objects, FALSE, milliseconds) == WAIT_OBJECT_0 + 1;
    };
    while (InterlockedRead(&d->stopFlag_) == 0) {
        const bool run = waitOr(d->runEvent_.get(), 1000);
        d->wakes_.fetch_add(1, std::memory_order_relaxed);
        if (!run) continue;
        if (!waitOr(d->decodeLock_.get(), 1000)) continue;
        // A stop may have come between the two waits: the codec's run is over then, and
        // the ring may be about to be cut anew.
        if (WaitForSingleObject(d->runEvent_.get(), 0) != WAIT_OBJECT_0) {
            ReleaseMutex(d->decodeLock_.get());
            continue;
        }
        const HANDLE freeOrPark[3] = {d->stopEvent_.get(), d->parkEvent_.get(), d->freeBlocks_.get()};
        if (WaitForMultipleObjects(3, freeOrPark, FALSE, 100) != WAIT_OBJECT_0 + 2) {
            ReleaseMutex(d->decodeLock_.get());
            continue;
        }
        const uint32_t i = d->writeIndex_;
        d->writeIndex_ = (i + 1) % kBlockCount;
        d->FillBlock(d->blocks_[i]);
        ReleaseSemaphore(d->filledBlocks_.get(), 1, nullptr);
        ReleaseMutex(d->decodeLock_.get());
    }
    return 0;
}

void CDecoder::FillBlock(AudioBlock& block) {
    // The spectrum reads the ring without a lock while blocks are refilled, with relaxed
    // atomic loads; the codec therefore decodes into a scratch block, copied into the
    // ring with relaxed atomic stores.
    AudioBlock scratch = block;
    scratch.data = scratch_.get();
    scratch.filled = 0;  // the last flag stays as the previous fill left it
    ICodec* codec = codecs_.Selected();
    while (scratch.filled < scratch.capacity) {
        if (codec->Decode(&scratch) == 0 || scratch.last) break;
    }
    for (uint32_t i = 0; i < scratch.filled; ++i)
        std::atomic_ref<uint8_t>(block.data[i]).store(scratch.data[i], std::memory_order_relaxed);
    block.filled = scratch.filled;
    block.last = scratch.last;
}
