// Parsers for the values a skin writes in its attributes: integers, rectangles, image
// references and colours. All of them accept any text and give zeros for what they
// cannot read, so a broken attribute never stops a skin from loading.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Api.h"
#include "platform/window/Window.h"

// A block of a skin image: the image's index and the block's left, top, right, bottom.
// Drawing uses left and top only; controls read the size where they need it.
struct ImageRef {
    int32_t index = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Decimal integer as the skin writes it: leading white space and a sign accepted, reading
// stops at the first non-digit, no digits give 0. Values beyond 32 bits saturate.
int32_t ParseSkinInt(std::u16string_view text);

// Comma-separated fields; a missing field repeats the text from its start (so "10,20"
// reads as "10,20,10,20" and "5" is 5 everywhere); empty text gives all zeros.
RECT ParseRect(std::u16string_view text);
ImageRef ParseImageRef(std::u16string_view text);

// "#RRGGBB" exactly (hex digits of either case) to COLORREF 0x00BBGGRR; anything else is 0.
COLORREF ParseColor(std::u16string_view text);

// to - from, or 0 when inverted; saturated at the int range for absurd coordinates.
int ClampedExtent(int32_t from, int32_t to);

// "Align" ("Center", "Right") and "VAlign" ("Middle", "Bottom"), compared exactly, to
// TextAlign flags; anything else means left and top.
uint32_t ParseTextAlign(std::u16string_view align, std::u16string_view valign);
