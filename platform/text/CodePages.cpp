// Code-page conversions: UTF-8 directly, every other code page through iconv.
#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/system/Errors.h"
#include "platform/text/Text.h"

namespace {

// Pairs a code page with the name handed to iconv_open; several numbers may share one name, as
// 50220 to 50222 do.
struct CodePageName {
    UINT codePage;
    const char* iconvName;
};

// Windows code page numbers and the names glibc's iconv knows them by.
constexpr CodePageName kCodePages[] = {
    {37, "IBM037"},         {437, "CP437"},          {500, "IBM500"},        {708, "ISO-8859-6"},
    {737, "CP737"},         {775, "CP775"},          {850, "CP850"},         {852, "CP852"},
    {855, "CP855"},         {857, "CP857"},          {858, "CP858"},         {860, "CP860"},
    {861, "CP861"},         {862, "CP862"},          {863, "CP863"},         {864, "CP864"},
    {865, "CP865"},         {866, "CP866"},          {869, "CP869"},         {874, "CP874"},
    {875, "CP875"},         {932, "CP932"},          {936, "GBK"},           {949, "CP949"},
    {950, "BIG5"},          {1026, "IBM1026"},       {1047, "IBM1047"},      {1125, "CP1125"},
    {1133, "IBM1133"},      {1200, "UTF-16LE"},      {1201, "UTF-16BE"},     {1361, "JOHAB"},
    {10000, "MACINTOSH"},   {10007, "MAC-CYRILLIC"}, {10017, "MAC-UK"},      {10029, "MAC-CENTRALEUROPE"},
    {10079, "MAC-IS"},      {12000, "UTF-32LE"},     {12001, "UTF-32BE"},    {20127, "ASCII"},
    {20866, "KOI8-R"},      {20932, "EUC-JP"},       {20936, "GB2312"},      {21866, "KOI8-U"},
    {38598, "ISO-8859-8"},  {50220, "ISO-2022-JP"},  {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"},
    {50225, "ISO-2022-KR"}, {50227, "ISO-2022-CN"},  {51932, "EUC-JP"},      {51936, "EUC-CN"},
    {51949, "EUC-KR"},      {54936, "GB18030"},      {65000, "UTF-7"},
};

// These pages never reach iconv: both public functions test this first and use the converters of
// Text.cpp instead.
bool IsUtf8CodePage(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP || codePage == CP_UTF8;
}

// The iconv name of a code page, or an empty string when there is none.
std::string IconvNameOf(UINT codePage) {
    if (codePage >= 1250 && codePage <= 1258) return "CP" + std::to_string(codePage);
    // The number follows from the offset: 28605 - 28590 gives ISO-8859-15. 28602 would give
    // ISO-8859-12, a part that was never published, so it falls through to the table, finds
    // nothing and yields an empty name.
    if (codePage >= 28591 && codePage <= 28606 && codePage != 28602)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    for (const CodePageName& entry : kCodePages)
        if (entry.codePage == codePage) return entry.iconvName;
    return {};
}

// Size in bytes of one code unit of a code page, for finding the terminating NUL.
size_t UnitBytesOf(UINT codePage) {
    // The answer matters because a UTF-16 or UTF-32 character may contain zero bytes: "A" in
    // UTF-16LE is 41 00, and a bytewise search would stop inside it.
    if (codePage == 1200 || codePage == 1201) return 2;
    if (codePage == 12000 || codePage == 12001) return 4;
    return 1;
}

// The byte order is named explicitly because plain "UTF-16" makes iconv deal in byte order marks,
// which must not appear in the char16_t buffers.
const char* NativeUtf16() {
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// Owns one iconv descriptor for the length of a conversion and closes it on every return path.
// Copying is deleted since two owners would close the same descriptor twice.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid()) iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    // iconv_open reports failure as (iconv_t)-1, not as null.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Grows a byte buffer under an iconv output cursor, keeping the cursor's offset.
template <typename Buffer>
void Grow(Buffer& buffer, char*& out, size_t& outLeft, size_t unitBytes) {
    // The offset is taken before resize, which may move the storage and leave the old cursor
    // dangling.
    size_t used = static_cast<size_t>(out - reinterpret_cast<char*>(buffer.data()));
    // The size is in buffer elements, while outLeft is in bytes. With 20 char16_t and 38 bytes
    // used, the buffer grows to 56 elements and outLeft becomes 112 - 38 = 74. The extra 16 makes
    // even an empty buffer grow.
    buffer.resize(buffer.size() * 2 + 16);
    out = reinterpret_cast<char*>(buffer.data()) + used;
    outLeft = buffer.size() * unitBytes - used;
}

// Bytes in codePage -> UTF-16. Undecodable bytes become U+FFFD one byte at a time (or
// fail when strict); false with the last error set.
bool DecodeWithIconv(UINT codePage, const char* src, size_t length, bool strict, std::u16string& result) {
    std::string name = IconvNameOf(codePage);
    IconvHandle cd(NativeUtf16(), name.c_str());
    // An empty name is rejected even if the open succeeded, because glibc takes it to mean the
    // character set of the current locale.
    if (name.empty() || !cd.valid()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // One unit per input byte is a first guess with a little room to spare; the loop grows the
    // buffer when iconv reports E2BIG.
    std::u16string buffer(length + 16, u'\0');
    char* in = const_cast<char*>(src);
    size_t inLeft = length;
    char* out = reinterpret_cast<char*>(buffer.data());
    size_t outLeft = buffer.size() * 2;
    while (inLeft > 0) {
        // iconv moves all four cursor values even when it fails, so the next pass resumes exactly
        // where this one stopped. Success means the whole input was taken.
        if (iconv(cd.get(), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            Grow(buffer, out, outLeft, 2);
            continue;
        }
        if (strict) {
            // result is assigned only at the end, so a strict failure leaves the caller's string
            // as it was.
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return false;
        }
        // The replacement bypasses iconv and so needs its own check for two free bytes.
        if (outLeft < 2) Grow(buffer, out, outLeft, 2);
        char16_t replacement = 0xFFFD;
        std::memcpy(out, &replacement, 2);
        out += 2;
        outLeft -= 2;
        // EILSEQ: skip the bad byte and go on; EINVAL: the text ends inside a character.
        // glibc's CP949 reports EILSEQ for a bad pair at the end after taking all of it.
        size_t skip = errno == EILSEQ ? std::min<size_t>(1, inLeft) : inLeft;
        in += skip;
        inLeft -= skip;
    }
    // Cuts off the unused tail; the cursor distance is in bytes and is halved to give units.
    buffer.resize(static_cast<size_t>(out - reinterpret_cast<char*>(buffer.data())) / 2);
    result = std::move(buffer);
    return true;
}

// UTF-16 -> bytes in codePage. Characters the code page lacks and unpaired surrogates
// become defaultChar (or fail when strict).
bool EncodeWithIconv(UINT codePage, const char16_t* src, size_t length, const char* defaultChar, bool strict,
                     BOOL* usedDefault, std::string& result) {
    std::string name = IconvNameOf(codePage);
    IconvHandle cd(name.c_str(), NativeUtf16());
    if (name.empty() || !cd.valid()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // The substitute's bytes are copied as they are, not converted, so defaultChar must already be
    // in the target code page. It may be longer than one byte.
    const char* substitute = defaultChar ? defaultChar : "?";
    size_t substituteLength = std::strlen(substitute);
    std::string buffer(length * 2 + 16, '\0');
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(src));
    size_t inLeft = length * 2;
    char* out = buffer.data();
    size_t outLeft = buffer.size();
    for (;;) {
        // After the input, one more call writes what returns to the initial shift state.
        bool flushing = inLeft == 0;
        // Matters for stateful pages such as ISO-2022-JP, where text ending in Japanese needs an
        // escape sequence back to ASCII. When the input is used up, the next pass takes this
        // branch, and its success ends the loop.
        size_t r = flushing ? iconv(cd.get(), nullptr, nullptr, &out, &outLeft)
                            : iconv(cd.get(), &in, &inLeft, &out, &outLeft);
        if (r != static_cast<size_t>(-1)) {
            if (flushing) break;
            continue;
        }
        // Saved at once, because the reset calls and buffer growth below may change errno before
        // the kind of error is used to choose the skip.
        int err = errno;
        if (err == E2BIG) {
            Grow(buffer, out, outLeft, 1);
            continue;
        }
        // All input is converted by now, so an error other than a full buffer just ends the loop
        // with what has been written.
        if (flushing) break;
        if (strict) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return false;
        }
        // Back to the initial shift state so the substitute reads as itself.
        while (iconv(cd.get(), nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1) && errno == E2BIG)
            Grow(buffer, out, outLeft, 1);
        while (outLeft < substituteLength) Grow(buffer, out, outLeft, 1);
        std::memcpy(out, substitute, substituteLength);
        out += substituteLength;
        outLeft -= substituteLength;
        if (usedDefault) *usedDefault = TRUE;
        size_t skip = 2;
        // EINVAL means the input stops inside a character, such as a high surrogate as the last
        // unit; nothing can follow it, so the rest is dropped.
        if (err == EINVAL) {
            skip = inLeft;
        } else if (inLeft >= 4) {
            char16_t unit[2];
            // in is a byte pointer, so the two units are copied out rather than read through a
            // cast. D83D DE00 is skipped as one character and gives one substitute; skipping 2
            // bytes would leave DE00 behind to give a second one.
            std::memcpy(unit, in, 4);
            if (unit[0] >= 0xD800 && unit[0] <= 0xDBFF && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF)
                skip = 4;  // a whole character the code page lacks
        }
        in += skip;
        inLeft -= skip;
    }
    buffer.resize(static_cast<size_t>(out - buffer.data()));
    result = std::move(buffer);
    return true;
}

// The common end of both conversions: a dstLen of 0 asks only for the size, and a buffer that is
// too small fails without a partial write. Sizes count Units, not bytes, and no terminator is
// added beyond what the converted text already holds.
template <typename Unit, typename Text>
int Deliver(const Text& text, Unit* dst, int dstLen) {
    // The result is returned as an int, so a longer text could not be reported truthfully.
    if (text.size() > static_cast<size_t>(INT32_MAX)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    int needed = static_cast<int>(text.size());
    if (dstLen == 0) return needed;
    if (needed > dstLen) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dst, text.data(), text.size() * sizeof(Unit));
    return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, char16_t* dst, int dstLen) {
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // For srcLen -1 this cast gives a huge value, which the block below replaces before it is
    // used.
    size_t length = static_cast<size_t>(srcLen);
    if (srcLen == -1) {
        size_t unit = UnitBytesOf(codePage);
        length = 0;
        for (;;) {
            bool zero = true;
            // A unit ends the text only if all its bytes are zero. The length is advanced before
            // the loop ends, so the terminator is converted and counted: "ab" in UTF-8 gives 3.
            for (size_t b = 0; b < unit; ++b) zero = zero && src[length + b] == 0;
            length += unit;
            if (zero) break;
        }
    }
    bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    std::u16string text;
    if (IsUtf8CodePage(codePage)) {
        bool ok = true;
        // The converter replaces bad input and reports it through ok, so the text is simply
        // discarded in strict mode.
        text = Utf8ToUtf16(std::string_view(src, length), &ok);
        if (!ok && strict) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    } else if (!DecodeWithIconv(codePage, src, length, strict, text)) {
        return 0;
    }
    return Deliver(text, dst, dstLen);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault) {
    // Cleared before the parameter check, so the caller finds a defined value even after a
    // failure.
    if (usedDefault) *usedDefault = FALSE;
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The + 1 takes in the terminator, so it is converted and counted; with an explicit srcLen the
    // output is terminated only if the input holds a NUL.
    size_t length = srcLen == -1 ? WideLength(src) + 1 : static_cast<size_t>(srcLen);
    bool strict = (flags & WC_ERR_INVALID_CHARS) != 0;
    std::string text;
    if (IsUtf8CodePage(codePage)) {
        bool ok = true;
        // defaultChar has no effect on this path: Utf16ToUtf8 always writes '?' for an unpaired
        // surrogate.
        text = Utf16ToUtf8(std::u16string_view(src, length), &ok);
        if (!ok) {
            if (strict) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            if (usedDefault) *usedDefault = TRUE;
        }
    } else if (!EncodeWithIconv(codePage, src, length, defaultChar, strict, usedDefault, text)) {
        return 0;
    }
    return Deliver(text, dst, dstLen);
}
