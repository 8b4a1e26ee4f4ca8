/*
 * Makes a platform font from a face name and a point size, scaled by the vertical resolution of
 * the surface, or by 96 dots per inch when there is no surface or it gives no device context.
 */
#include "ui/shell/SkinFont.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/gdi/Draw.h"

UniqueGdiObject CreateSkinFont(DisplaySurface* surface, std::u16string_view face, int32_t points) {
    int dotsPerInch = 96;
    HDC dc = nullptr;
    if (surface && SUCCEEDED(surface->GetDC(&dc))) {
        dotsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
        surface->ReleaseDC(dc);
    }
    LOGFONTW font{};
    // A size whose pixel height does not fit an int falls back to the default height.
    const int64_t pixels = int64_t{points} * dotsPerInch / 72;
    const bool fits =
        pixels > std::numeric_limits<int>::min() + 1 && pixels < std::numeric_limits<int>::max() - 1;
    // A negative height asks for character height rather than cell height. At 96 dots per inch, 9
    // points give -12 and 10 points give -13.
    font.lfHeight = fits ? -MulDiv(points, dotsPerInch, 72) : 0;
    font.lfQuality = NONANTIALIASED_QUALITY;
    const size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.data(), length, font.lfFaceName);
    font.lfFaceName[length] = 0;
    return UniqueGdiObject(CreateFontIndirectW(&font));
}
