// UTF-16 text helpers and code-page conversions.
//
// The system's multibyte ("ANSI") code page is UTF-8 (65001); other code pages go
// through iconv.
#pragma once

#include <string>
#include <string_view>

#include "platform/Api.h"

constexpr UINT CP_ACP = 0;         // the system code page, UTF-8 here
constexpr UINT CP_OEMCP = 1;       // also UTF-8 here
constexpr UINT CP_THREAD_ACP = 3;  // also UTF-8 here
constexpr UINT CP_UTF8 = 65001;

// flags: fail (ERROR_NO_UNICODE_TRANSLATION) instead of replacing what cannot be converted.
constexpr DWORD MB_ERR_INVALID_CHARS = 0x08;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x80;

// Code pages other than the UTF-8 ones are Windows code page numbers (936 GBK, 950 Big5,
// 932 Shift-JIS, 1250-1258, 28591-28606 ISO-8859-x, 1200/1201 UTF-16, ...); one the host
// cannot convert fails with ERROR_INVALID_PARAMETER.
// Multibyte text in codePage to UTF-16, Win32 style: srcLen -1 means "up to and including
// the terminating NUL"; dstLen 0 only counts. Returns the number of UTF-16 units
// written (or needed), 0 on failure (last error set). Invalid bytes become U+FFFD.
PLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, char16_t* dst,
                                     int dstLen);
// UTF-16 to multibyte text in codePage, same conventions. Unpaired surrogates and
// characters the code page lacks become '?'; usedDefault (may be null) tells.
PLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int srcLen, char* dst,
                                     int dstLen, const char* defaultChar, BOOL* usedDefault);

// Strict UTF-8 <-> UTF-16. ok (may be null) is false when the input was not valid; the
// result then holds U+FFFD / '?' in place of what could not be converted.
PLATFORM_API std::u16string Utf8ToUtf16(std::string_view text, bool* ok = nullptr);
PLATFORM_API std::string Utf16ToUtf8(std::u16string_view text, bool* ok = nullptr);

// Length of a NUL-terminated UTF-16 string.
PLATFORM_API size_t WideLength(const char16_t* text);
// ASCII-only case folding; every other unit is left as it is.
PLATFORM_API char16_t WideToLowerAscii(char16_t c);
// Comparison without regard to letter case (ASCII letters and Latin-1 letters), as file
// names and extensions are compared. <0, 0, >0.
PLATFORM_API int WideCompareNoCase(std::u16string_view a, std::u16string_view b);
// Decimal text of a number, for labels and reports.
PLATFORM_API std::u16string WideFromInt(long long value);
