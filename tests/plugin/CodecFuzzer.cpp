// Arbitrary bytes as an audio file: Open, then a run from the start and one from the
// middle. Whatever the bytes, the decoder must come to an end without a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ICodec.h"

namespace {

// The file the input is written to; its extension, one of the codec's own, changes the
// demuxers' guesses.
std::string ScratchFile(ICodec* codec, size_t size) {
    static const std::string folder = [] {
        char pattern[] = "/tmp/c2fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    const char16_t* const* extensions = codec->GetExtensions();
    size_t count = 0;
    while (extensions[count]) ++count;
    std::string extension;
    for (const char16_t* c = extensions[size % count]; *c; ++c) extension += static_cast<char>(*c);
    return folder + "/input." + extension;
}

// Decodes until the end or until the call budget is spent; the budget is far above what
// inputs of fuzzing size need, so spending it means the decoder does not end.
void DecodeRun(ICodec* codec, uint32_t frame) {
    uint32_t start = 0;
    if (!codec->Seek(frame, &start)) return;
    std::vector<uint8_t> room(4096);
    AudioBlock block{room.data(), static_cast<uint32_t>(room.size()), 0, 0};
    for (int calls = 0; calls < 2000000; ++calls) {
        if (block.filled == block.capacity) block.filled = 0;
        if (!codec->Decode(&block)) {
            codec->Stop();
            return;
        }
    }
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One object for the whole run keeps FFmpeg's libraries loaded.
    static ICodec* codec = [] {
        ICodec* made = nullptr;
        return CreateCodec(&made) ? made : nullptr;
    }();
    if (!codec) abort();
    const std::string path = ScratchFile(codec, size);
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    if (codec->Open(path.c_str())) {
        codec->GetInfo();
        DecodeRun(codec, 0);
        DecodeRun(codec, codec->GetLength() / 2);
        codec->Close();
    }
    unlink(path.c_str());
    return 0;
}
