// Entity and character references in attribute values, and the escaping used by the report.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xml {

// Copies count characters, replacing "&name;", "&#n;" and "&#xh;" by their characters.
// A reference that cannot be read stays as written.
std::u16string DecodeReferences(const char16_t* source, size_t count);
// Replaces "<", "&" and ">"; in attribute mode also "'" and the double quotation mark.
std::u16string EscapeText(std::u16string_view text, bool attributeMode);
// Code point of an entity name of the table, exact letter case first; 0 when unknown.
char32_t LookUpEntity(std::u16string_view name);

}  // namespace xml
