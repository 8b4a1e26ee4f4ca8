// Character-set names, as written in encoding declarations, to code pages.
#pragma once

#include <cstdint>
#include <string_view>

namespace xml {

constexpr int32_t kAnsiCodePage = 0;     // the system's multibyte code page
constexpr int32_t kUnknownCharset = -1;  // not in the table; converted as kAnsiCodePage
constexpr int32_t kUtf32Marker = 65005;  // our own marker, not a code page of the system

// Code page of a name: 0 for an empty name, kUtf32Marker for names beginning "UTF-32"
// (capitals), otherwise the table's code page of the name in small letters, or -1.
int32_t CodePageOfCharsetName(std::u16string_view name);

}  // namespace xml
