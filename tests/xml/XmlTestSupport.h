// Helpers shared by the XML reader's tests.
#pragma once

#include <string>

#include "platform/text/Text.h"
#include "ui/xml/ElementIndex.h"

// Printable form of UTF-16 text for failure messages.
inline std::string U8(const std::u16string& text) {
    return Utf16ToUtf8(text);
}

// Checks the structural invariants of the records 0 .. count-1: every parent's children are
// linked forwards and backwards, exactly the first child carries the first-child bit, the
// first child's previous link is the level's last child, each child names its parent and
// sits one level below it, and positions follow the order of the start tags. Returns an
// empty string when all hold, else what is wrong.
std::string CheckIndexInvariants(const xml::ElementIndex& index, int count);
