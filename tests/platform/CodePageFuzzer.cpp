// Arbitrary bytes through every conversion: counts must match what is written, valid
// text must survive a round trip, and nothing may read or write out of bounds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/Text.h"

namespace {

constexpr UINT kCodePages[] = {CP_ACP, 936,  54936, 950,   932,   949,   1252, 1251, 20866,
                               28591,  1200, 1201,  12000, 50220, 51932, 437,  65000};

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    UINT codePage = kCodePages[data[0] % (sizeof kCodePages / sizeof kCodePages[0])];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    int length = static_cast<int>(size - 1);

    bool ok = false;
    std::u16string strict = Utf8ToUtf16(std::string_view(bytes, size - 1), &ok);
    if (ok) Check(Utf16ToUtf8(strict) == std::string_view(bytes, size - 1));

    if (length == 0) return 0;
    int needed = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    if (needed <= 0) return 0;
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    Check(MultiByteToWideChar(codePage, 0, bytes, length, wide.data(), needed) == needed);
    if (needed > 1) Check(MultiByteToWideChar(codePage, 0, bytes, length, wide.data(), needed - 1) == 0);

    int narrowNeeded = WideCharToMultiByte(codePage, 0, wide.data(), needed, nullptr, 0, nullptr, nullptr);
    if (narrowNeeded <= 0) return 0;
    std::string narrow(static_cast<size_t>(narrowNeeded), '\0');
    BOOL usedDefault = FALSE;
    Check(WideCharToMultiByte(codePage, 0, wide.data(), needed, narrow.data(), narrowNeeded, nullptr,
                              &usedDefault) == narrowNeeded);
    // Text decoded without any replacement character and encoded back without a substitute
    // decodes to the same text again.
    if (!usedDefault && wide.find(u'\uFFFD') == std::u16string::npos) {
        int again = MultiByteToWideChar(codePage, 0, narrow.data(), narrowNeeded, nullptr, 0);
        std::u16string back(static_cast<size_t>(again), u'\0');
        MultiByteToWideChar(codePage, 0, narrow.data(), narrowNeeded, back.data(), again);
        Check(back == wide);
    }
    return 0;
}
