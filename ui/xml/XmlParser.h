// Parse: builds the element records of a text, recovering from missing and stray end tags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/xml/ElementIndex.h"

namespace xml {

// Rebuilds the records of text in index (record 0 is the document) and appends the
// diagnostics to report. elementsInUse counts record 0. True only for a well-formed text
// with exactly one top-level element.
bool ParseDocument(std::u16string_view text, ElementIndex& index, int32_t& elementsInUse,
                   std::u16string& report);

}  // namespace xml
