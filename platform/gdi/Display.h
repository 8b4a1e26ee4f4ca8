// Display: the screen and off-screen surfaces of 16-bit RGB565 pixels, clippers with
// clip lists, colour-keyed block copies, pixel locks and drawing contexts.
//
// Objects are plain classes owned through std::unique_ptr; destroying one is its
// Release. A clipper and the surfaces it is attached to may be destroyed in any order.
// Copies onto the primary surface (the screen) are presented at once: exactly the
// rectangles they changed are pushed to the window (GetPresentStats tells what). The
// screen is the application window's thread's to draw on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Api.h"
#include "platform/window/Window.h"

using HRESULT = int32_t;
struct DeviceContext;
using HDC = DeviceContext*;
class DisplaySurface;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096u);
constexpr HRESULT DDERR_INVALIDCLIPLIST = static_cast<HRESULT>(0x8876006Eu);
constexpr HRESULT DDERR_NOCLIPLIST = static_cast<HRESULT>(0x887600CDu);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = static_cast<HRESULT>(0x887600D0u);
constexpr HRESULT DDERR_NOCOLORKEY = static_cast<HRESULT>(0x887600D7u);
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x887602E6u);
constexpr HRESULT DDERR_NOHWND = static_cast<HRESULT>(0x88760241u);
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

// Surface description fields and capabilities.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCL_NORMAL = 0;  // cooperative level: windowed

constexpr DWORD DDBLT_KEYSRC = 0x8000;    // skip source pixels equal to its colour key
constexpr DWORD DDBLT_WAIT = 0x01000000;  // accepted; copies never have to wait
constexpr DWORD DDCKEY_SRCBLT = 8;
constexpr DWORD DDLOCK_WAIT = 0x1;        // accepted
constexpr DWORD DDLOCK_WRITEONLY = 0x20;  // accepted
constexpr DWORD RDH_RECTANGLES = 1;

struct DDSCAPS {
    DWORD dwCaps;
};

struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;  // which of the fields below are given / filled
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;      // bytes from one row to the next
    void* lpSurface;  // Lock: the locked rectangle's first pixel
    DDSCAPS ddsCaps;
};

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

// Region data: this header, then nCount RECTs (16 bytes each) right behind it.
struct RGNDATAHEADER {
    DWORD dwSize;  // 32
    DWORD iType;   // RDH_RECTANGLES
    DWORD nCount;
    DWORD nRgnSize;  // nCount * 16
    RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32);

// A clip list. Attached to a surface it limits every copy onto the surface to the union
// of its rectangles; a clipper whose list was never set lets no copy through.
class PLATFORM_API Clipper {
public:
    Clipper();
    ~Clipper();
    Clipper(const Clipper&) = delete;
    Clipper& operator=(const Clipper&) = delete;

    // data: a header as above followed by its rectangles. Null clears the list (nothing
    // passes). DDERR_INVALIDCLIPLIST for a header of another size or kind.
    HRESULT SetClipList(const RGNDATAHEADER* data, DWORD flags);
    bool HasClipList() const { return hasList_; }
    const std::vector<RECT>& Rects() const { return rects_; }

private:
    friend class DisplaySurface;
    std::vector<RECT> rects_;
    bool hasList_ = false;
    std::vector<DisplaySurface*> attachedTo_;
};

class PLATFORM_API DisplaySurface {
public:
    ~DisplaySurface();
    DisplaySurface(const DisplaySurface&) = delete;
    DisplaySurface& operator=(const DisplaySurface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsPrimary() const { return primary_; }
    // Width, height, pitch and capabilities.
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) const;

    // Equal-size copy of source's sourceRect to destRect of this surface (null: the
    // whole surface); when the sizes differ the smaller width and height are copied, from
    // the top left corners. Clipped to both surfaces and to the attached clipper's list;
    // nothing is ever written outside this surface. flags: DDBLT_KEYSRC skips source
    // pixels equal to source's colour key (DDERR_NOCOLORKEY when it has none).
    HRESULT Blt(const RECT* destRect, DisplaySurface* source, const RECT* sourceRect, DWORD flags);
    // flags DDCKEY_SRCBLT; the two ends must be the same RGB565 value. Null removes the key.
    HRESULT SetColorKey(DWORD flags, const DDCOLORKEY* key);
    // At most one clipper; null detaches. The clipper is borrowed, not owned.
    HRESULT SetClipper(Clipper* clipper);
    HRESULT GetClipper(Clipper** clipper) const;  // DDERR_NOCLIPPERATTACHED when none

    // Pixel access to rect (null: all). desc gets the rectangle's first pixel and the
    // pitch. A locked surface cannot be copied, locked again or drawn on.
    HRESULT Lock(const RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE unused);
    HRESULT Unlock(const RECT* rect);
    // A drawing context for platform/Draw.h; valid until ReleaseDC.
    HRESULT GetDC(HDC* dc);
    HRESULT ReleaseDC(HDC dc);

    // Direct pixel access for the platform's own drawing (not locked, no presentation).
    uint16_t* Row(int y) { return pixels_ + static_cast<ptrdiff_t>(y) * pitchPixels_; }
    int PitchPixels() const { return pitchPixels_; }

private:
    friend class DirectDraw;
    friend class Clipper;
    DisplaySurface(int width, int height, uint16_t* pixels, int pitchPixels, bool primary);
    void CopyBlock(const RECT& dest, DisplaySurface& source, int sourceX, int sourceY, bool keyed);
    void Present(const RECT* rects, size_t count);
    enum class Access { Free, Locked, Drawing };

    int width_;
    int height_;
    uint16_t* pixels_;
    int pitchPixels_;
    bool primary_;
    std::unique_ptr<uint16_t[]> ownPixels_;
    bool hasKey_ = false;
    uint16_t key_ = 0;
    Clipper* clipper_ = nullptr;
    Access access_ = Access::Free;
    RECT lockRect_{};
    HDC dc_ = nullptr;
    std::vector<RECT> copied_;  // the rectangles one copy changed; reused
};

// The display object of the default display device.
class PLATFORM_API DirectDraw {
public:
    DirectDraw();
    DirectDraw(const DirectDraw&) = delete;
    DirectDraw& operator=(const DirectDraw&) = delete;

    // window: the application's window (its size is the screen's when no screen exists).
    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    // DDSCAPS_PRIMARYSURFACE in ddsCaps (with DDSD_CAPS): the screen (DDERR_NOHWND when no
    // window exists yet). Otherwise DDSD_WIDTH | DDSD_HEIGHT: an off-screen RGB565 surface
    // of that size (DDERR_INVALIDPARAMS for sizes outside 1..16384, DDERR_OUTOFMEMORY).
    HRESULT CreateSurface(const DDSURFACEDESC* desc, std::unique_ptr<DisplaySurface>* surface);
    HRESULT CreateClipper(DWORD flags, std::unique_ptr<Clipper>* clipper);

private:
    HWND window_ = nullptr;
};

// The display object; DDERR_GENERIC when the video backend cannot give a screen.
PLATFORM_API HRESULT DirectDrawCreate(std::unique_ptr<DirectDraw>* directDraw);

// What the presentations onto the screen pushed to the window.
struct PresentStats {
    uint64_t presents;     // copies onto the primary surface so far
    uint32_t lastRects;    // rectangles the last one pushed (0: it changed nothing)
    uint64_t lastPixels;   // pixels the last one pushed
    uint64_t totalPixels;  // pixels pushed by all of them
};
PLATFORM_API PresentStats GetPresentStats();

// Writes the screen as presented to a PNG file at a host path, each RGB565 channel
// widened to 8 bits by repeating its high bits (0x1F -> 0xFF). FALSE when there is no
// screen yet or the file cannot be written.
PLATFORM_API BOOL WriteScreenPng(const char* hostPath);

// RGB565 of a COLORREF (0x00BBGGRR), and back (the low bits repeat the high ones).
constexpr uint16_t Rgb565FromColorRef(COLORREF color) {
    return static_cast<uint16_t>(((color & 0xF8) << 8) | (((color >> 8) & 0xFC) << 3) |
                                 (((color >> 16) & 0xFF) >> 3));
}
