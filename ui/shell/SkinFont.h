// The font of text controls: a face name from the skin and a size in points, rendered
// without anti-aliasing so the colour key around the glyphs stays exact.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gdi/Display.h"
#include "ui/shell/OwnedHandles.h"

// Height -(points * vertical dots per inch of surface / 72), rounded to nearest; the face
// is cut to 31 characters; an empty face is the platform's default face. Null when no
// font can be made.
UniqueGdiObject CreateSkinFont(DisplaySurface* surface, std::u16string_view face, int32_t points);
