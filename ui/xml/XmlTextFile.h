// Reading a text file of any supported encoding into UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xml {

// File-format flags: the byte order mark the file began with.
constexpr uint32_t kUtf16LeMark = 0x1;
constexpr uint32_t kUtf8Mark = 0x4;
constexpr uint32_t kUtf16BeMark = 0x80;

// Reads the file at a system path into text. report (may be null) receives the entries of
// the reading; flags (may be null) gets its byte-order-mark flags from the file. False when
// the file cannot be opened or read.
bool ReadTextFile(const char16_t* path, std::u16string& text, std::u16string* report, uint32_t* flags);

// The encoding an XML declaration or an HTML meta element of text names, as written;
// empty when none is declared.
std::u16string SniffDeclaredEncoding(std::u16string_view text);

// Converts bytes in the named encoding to UTF-16 units; with a null destination only counts.
size_t ConvertToUtf16(std::u16string_view encoding, const unsigned char* source, size_t count,
                      char16_t* destination, size_t capacity);

// Whether the bytes, up to a zero byte, hold only well-built UTF-8 sequences.
bool PassesUtf8Check(const unsigned char* bytes, size_t count);

}  // namespace xml
