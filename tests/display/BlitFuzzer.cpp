// Any rectangles, clip lists, flags and text: copies and drawing stay inside their
// surfaces (AddressSanitizer watches the pixel buffers).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/Display.h"
#include "platform/gdi/Draw.h"

namespace {

// Turns one byte string into a whole drawing session: two small surfaces, an optional colour key
// and clip list, two copies, then fills, a gradient and text on the destination. The input is
// consumed front to back through Input, so each value's meaning depends on what was taken before
// it, and the mode byte decides whether clip bytes are read at all. What is left at the end
// becomes the text. Return values are mostly ignored, since the run looks for bad memory access
// and not for wrong pixels.
struct Input {
    const uint8_t* data;
    size_t size;
    template <typename T>
    T Take() {
        T value{};
        // Input that runs out is padded with zero bytes from the value-initialised result, so a
        // short input still gives a complete session.
        const size_t n = size < sizeof value ? size : sizeof value;
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

std::unique_ptr<DisplaySurface> Make(DirectDraw& dd, int w, int h) {
    DDSURFACEDESC desc{};
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(w);
    desc.dwHeight = static_cast<DWORD>(h);
    std::unique_ptr<DisplaySurface> surface;
    dd.CreateSurface(&desc, &surface);
    return surface;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and shared by later calls in the process; the surfaces and the clipper are made
    // anew for each input.
    static std::unique_ptr<DirectDraw> dd = [] {
        std::unique_ptr<DirectDraw> made;
        DirectDrawCreate(&made);
        return made;
    }();
    static HFONT font = [] {
        LOGFONTW lf{};
        lf.lfHeight = -12;
        return CreateFontIndirectW(&lf);
    }();
    Input in{data, size};
    // Sides are 1 to 64 and never zero: a byte of 200 gives 1 + 200 % 64 = 9.
    auto dest = Make(*dd, 1 + in.Take<uint8_t>() % 64, 1 + in.Take<uint8_t>() % 64);
    auto source = Make(*dd, 1 + in.Take<uint8_t>() % 64, 1 + in.Take<uint8_t>() % 64);
    const RECT d = in.Take<RECT>(), s = in.Take<RECT>();
    const uint8_t mode = in.Take<uint8_t>();
    DDCOLORKEY key{0xF81F, 0xF81F};
    if (mode & 1) source->SetColorKey(DDCKEY_SRCBLT, &key);
    std::unique_ptr<Clipper> clipper;
    if (mode & 2) {
        dd->CreateClipper(0, &clipper);
        const uint8_t count = in.Take<uint8_t>() % 8;
        // A 32-byte header followed by 16 bytes per rectangle; count is 0 to 7, so an empty list
        // is tried too.
        std::vector<unsigned char> region(32 + count * 16);
        RGNDATAHEADER header{32, RDH_RECTANGLES, count, count * 16u, RECT{}};
        std::memcpy(region.data(), &header, 32);
        for (int i = 0; i < count; ++i) {
            const RECT r = in.Take<RECT>();
            std::memcpy(region.data() + 32 + i * 16, &r, 16);
        }
        clipper->SetClipList(reinterpret_cast<const RGNDATAHEADER*>(region.data()), 0);
        dest->SetClipper(clipper.get());
    }
    dest->Blt(&d, source.get(), &s, (mode & 4) ? DDBLT_KEYSRC : 0);
    // Source and destination are the same surface here, so the two rectangles may overlap.
    dest->Blt(&d, dest.get(), &s, 0);

    HDC dc = nullptr;
    if (dest->GetDC(&dc) == DD_OK) {
        RECT box = in.Take<RECT>();
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        TRIVERTEX v[2] = {{box.left, box.top, 0xFF00, 0, 0, 0}, {box.right, box.bottom, 0, 0xFF00, 0, 0}};
        GRADIENT_RECT g{0, 1};
        GradientFill(dc, v, 2, &g, 1, (mode & 8) ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
        SelectObject(dc, font);
        const UINT format = in.Take<uint16_t>() & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM |
                                                   DT_SINGLELINE | DT_NOCLIP | DT_CALCRECT);
        // Two bytes make one UTF-16 unit, unpaired surrogates included; an odd last byte is
        // dropped.
        std::u16string text(in.size / 2, u'\0');
        std::memcpy(text.data(), in.data, text.size() * 2);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
        dest->ReleaseDC(dc);
    }
    return 0;
}
