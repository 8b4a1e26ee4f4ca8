// Tag values from the container, as wide text for the info lines.
#pragma once

#include <string>

#include "plugin/AvApi.h"

// Longest tag value kept, in UTF-16 units (the rest of an overlong value is dropped).
constexpr size_t kMaxTagUnits = 999;

// The code page of tag bytes that are not Unicode, from CADENZA2_TAG_CODEPAGE: 936 (read
// as GB18030, its superset) when unset or not a number, 0 for none.
unsigned TagCodePageSetting();

// value: the tag's bytes as FFmpeg reports them (UTF-8 when the file was well made).
// legacyCodePage: 0 for tags that are Unicode by definition; else the code page that ID3
// bytes were written in. Text that is not UTF-8 is read in that code page when it is valid
// there, else as Latin-1; text that FFmpeg read as Latin-1 (all of it below U+0100) is
// read again from its bytes when they are valid in that code page and hold a multi-byte
// character. Otherwise a value that converts reversibly to the system code page is shown
// converted, any other from its bytes as stored.
std::u16string WideTagText(const AvApi& api, const char* value, unsigned legacyCodePage);
