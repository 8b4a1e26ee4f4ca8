// Tag values from the container, as wide text for the info lines.
#pragma once

#include <string>

#include "plugin/AvApi.h"

// Longest tag value kept, in UTF-16 units (the rest of an overlong value is dropped).
constexpr size_t kMaxTagUnits = 999;

// value: the tag's bytes as FFmpeg reports them (UTF-8 when the file was well made). A
// value that converts reversibly to the system code page is shown converted; any other
// is shown from its bytes as stored.
std::u16string WideTagText(const AvApi& api, const char* value);
