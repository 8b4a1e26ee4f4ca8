// Surfaces, clippers and the block copy. Every rectangle that comes in is cut to both
// surfaces and to the clip list in 64-bit arithmetic before a pixel moves, so no input
// can reach outside a surface.
#include "platform/gdi/Display.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/DeviceContext.h"
#include "platform/video/Screen.h"
#include "platform/video/VideoBackend.h"

namespace {

// Bounds both sides of an offscreen surface, so the casts to int and the rounded-up pitch cannot
// overflow.
constexpr int kMaxSide = 16384;
constexpr DWORD kMaxClipRects = 1u << 20;

// Half-open rectangle: right and bottom lie just outside. The 64-bit sides let Blt add and
// subtract 32-bit coordinates without overflow.
struct Area {
    int64_t left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
};

// Areas that do not meet give a result with left >= right or top >= bottom, which Empty() reports;
// it must be tested before the result is used as a size.
Area Intersect(const Area& a, const Area& b) {
    return Area{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The narrowing is lossless only for areas already cut to a surface, which is how Blt calls it.
RECT ToRect(const Area& a) {
    return RECT{static_cast<LONG>(a.left), static_cast<LONG>(a.top), static_cast<LONG>(a.right),
                static_cast<LONG>(a.bottom)};
}

// The two rows must not overlap, as __restrict promises the compiler; CopyBlock keeps to this by
// passing a separate block when a surface is copied onto itself. With a count of 19 the vector
// loop handles 16 pixels and the plain loop the last 3.
void CopyRowKeyed(uint16_t* __restrict dest, const uint16_t* __restrict source, int count, uint16_t key) {
    // Eight pixels at a time with the compiler's portable vectors (SSE2, NEON): a lane
    // keeps the destination where the source equals the key.
    using Lanes = uint16_t __attribute__((vector_size(16)));
    const Lanes keys = {key, key, key, key, key, key, key, key};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Lanes s, d;
        // Going through memcpy allows rows that start at any pixel; a direct vector load would
        // require 16-byte alignment.
        std::memcpy(&s, source + i, sizeof s);
        std::memcpy(&d, dest + i, sizeof d);
        // The comparison fills a lane with ones where the source equals the key and with zeros
        // elsewhere, so it serves directly as a bit mask.
        const Lanes keep = reinterpret_cast<Lanes>(s == keys);
        d = (d & keep) | (s & ~keep);
        std::memcpy(dest + i, &d, sizeof d);
    }
    for (; i < count; ++i) {
        if (source[i] != key) dest[i] = source[i];
    }
}

}  // namespace

// ---- Clipper ----

Clipper::Clipper() = default;

// The back pointers are cleared directly, not through SetClipper, which would erase from
// attachedTo_ while this loop walks it. A surface that outlives its clipper then copies unclipped.
Clipper::~Clipper() {
    for (DisplaySurface* surface : attachedTo_) surface->clipper_ = nullptr;
}

// A null list and an empty one differ: after null, Blt through this clipper fails with
// DDERR_NOCLIPLIST, while a list of zero rectangles makes Blt succeed and copy nothing. A rejected
// list leaves the previous one in force.
HRESULT Clipper::SetClipList(const RGNDATAHEADER* data, DWORD) {
    if (data == nullptr) {
        rects_.clear();
        hasList_ = false;
        return DD_OK;
    }
    RGNDATAHEADER header;
    std::memcpy(&header, data, sizeof header);
    // The count is capped before it is used to size anything. An nRgnSize of 0 skips the size
    // comparison, so the caller must then really have nCount rectangles behind the header.
    if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES ||
        header.nCount > kMaxClipRects ||
        (header.nRgnSize != 0 && header.nRgnSize < header.nCount * sizeof(RECT))) {
        return DDERR_INVALIDCLIPLIST;
    }
    rects_.resize(header.nCount);
    if (header.nCount > 0) {
        std::memcpy(rects_.data(), reinterpret_cast<const unsigned char*>(data) + sizeof header,
                    header.nCount * sizeof(RECT));
    }
    hasList_ = true;
    return DD_OK;
}

// ---- DisplaySurface ----

DisplaySurface::DisplaySurface(int width, int height, uint16_t* pixels, int pitchPixels, bool primary)
    : width_(width), height_(height), pixels_(pixels), pitchPixels_(pitchPixels), primary_(primary) {}

// Leaving the clipper's list comes first, or ~Clipper would later write to a destroyed surface.
// RemoveUser pairs with the AddUser made when CreateSurface built the primary surface.
DisplaySurface::~DisplaySurface() {
    SetClipper(nullptr);
    if (dc_) platform::CloseSurfaceContext(dc_);
    if (primary_) platform::Screen::Instance().RemoveUser();
}

HRESULT DisplaySurface::GetSurfaceDesc(DDSURFACEDESC* desc) const {
    if (desc == nullptr) return DDERR_INVALIDPARAMS;
    desc->dwSize = sizeof *desc;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH;
    desc->dwWidth = static_cast<DWORD>(width_);
    desc->dwHeight = static_cast<DWORD>(height_);
    // The pitch is kept in pixels but reported in bytes, at two bytes a pixel. The pixel pointer
    // stays null here; only Lock fills it in.
    desc->lPitch = pitchPixels_ * 2;
    desc->lpSurface = nullptr;
    desc->ddsCaps.dwCaps = primary_ ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_OFFSCREENPLAIN;
    return DD_OK;
}

HRESULT DisplaySurface::SetColorKey(DWORD flags, const DDCOLORKEY* key) {
    if (flags != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;
    if (key == nullptr) {
        hasKey_ = false;
        return DD_OK;
    }
    // Only a single 16-bit colour can be a key, so a range with different ends is refused and the
    // earlier key stays as it was.
    if (key->dwColorSpaceLowValue != key->dwColorSpaceHighValue || key->dwColorSpaceLowValue > 0xFFFF) {
        return DDERR_UNSUPPORTED;
    }
    hasKey_ = true;
    key_ = static_cast<uint16_t>(key->dwColorSpaceLowValue);
    return DD_OK;
}

// Keeps both sides of the link in step: clipper_ here and attachedTo_ in the clipper. The early
// return for the same clipper prevents a second entry in that list. The surface does not own the
// clipper.
HRESULT DisplaySurface::SetClipper(Clipper* clipper) {
    if (clipper_ == clipper) return DD_OK;
    if (clipper_) {
        auto& list = clipper_->attachedTo_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    clipper_ = clipper;
    if (clipper_) clipper_->attachedTo_.push_back(this);
    return DD_OK;
}

HRESULT DisplaySurface::GetClipper(Clipper** clipper) const {
    if (clipper == nullptr) return DDERR_INVALIDPARAMS;
    *clipper = clipper_;
    return clipper_ ? DD_OK : DDERR_NOCLIPPERATTACHED;
}

// Checks no bounds itself: dest and the equally large source block must already lie inside their
// surfaces and must not be empty, as Blt ensures.
void DisplaySurface::CopyBlock(const RECT& dest, DisplaySurface& source, int sourceX, int sourceY,
                               bool keyed) {
    const int width = dest.right - dest.left;
    const int height = dest.bottom - dest.top;
    if (&source == this) {
        // Copying within one surface: take the source block aside first so overlapping
        // blocks come out as if copied at once.
        std::vector<uint16_t> block(static_cast<size_t>(width) * height);
        for (int row = 0; row < height; ++row) {
            std::memcpy(&block[static_cast<size_t>(row) * width], Row(sourceY + row) + sourceX,
                        static_cast<size_t>(width) * 2);
        }
        for (int row = 0; row < height; ++row) {
            const uint16_t* from = &block[static_cast<size_t>(row) * width];
            uint16_t* to = Row(dest.top + row) + dest.left;
            if (keyed) {
                CopyRowKeyed(to, from, width, source.key_);
            } else {
                std::memcpy(to, from, static_cast<size_t>(width) * 2);
            }
        }
        return;
    }
    for (int row = 0; row < height; ++row) {
        uint16_t* to = Row(dest.top + row) + dest.left;
        const uint16_t* from = source.Row(sourceY + row) + sourceX;
        if (keyed) {
            CopyRowKeyed(to, from, width, source.key_);
        } else {
            std::memcpy(to, from, static_cast<size_t>(width) * 2);
        }
    }
}

// Only the primary surface reports to the screen; for an offscreen one this does nothing.
void DisplaySurface::Present(const RECT* rects, size_t count) {
    if (primary_) platform::Screen::Instance().Present(rects, count);
}

HRESULT DisplaySurface::Blt(const RECT* destRect, DisplaySurface* source, const RECT* sourceRect,
                            DWORD flags) {
    if (source == nullptr) return DDERR_INVALIDPARAMS;
    // A locked surface or one with an open context takes no part in a copy, either as source or as
    // destination.
    if (access_ != Access::Free || source->access_ != Access::Free) return DDERR_SURFACEBUSY;
    const bool keyed = (flags & DDBLT_KEYSRC) != 0;
    if (keyed && !source->hasKey_) return DDERR_NOCOLORKEY;

    const RECT d = destRect ? *destRect : RECT{0, 0, width_, height_};
    const RECT s = sourceRect ? *sourceRect : RECT{0, 0, source->width_, source->height_};
    if (d.right < d.left || d.bottom < d.top || s.right < s.left || s.bottom < s.top) {
        return DDERR_INVALIDRECT;
    }
    // Equal-size copy: the common part of both rectangles' sizes, from their corners.
    const int64_t width = std::min<int64_t>(int64_t{d.right} - d.left, int64_t{s.right} - s.left);
    const int64_t height = std::min<int64_t>(int64_t{d.bottom} - d.top, int64_t{s.bottom} - s.top);
    // Offset from destination to source coordinates.
    const int64_t dx = int64_t{s.left} - d.left;
    const int64_t dy = int64_t{s.top} - d.top;
    // For example, a destination of (10,10)-(110,60) and a source of (0,0)-(50,50) give a 50 by 50
    // area at (10,10), with dx and dy both -10. Nothing is stretched.
    Area area{d.left, d.top, d.left + width, d.top + height};
    area = Intersect(area, Area{0, 0, width_, height_});
    // The source bounds are moved into destination coordinates so that one intersection handles
    // them. Continuing the example, a source surface of 30 by 40 becomes (10,10)-(40,50), and the
    // area shrinks to that.
    area = Intersect(area, Area{-dx, -dy, source->width_ - dx, source->height_ - dy});

    copied_.clear();
    // A clipper that was never given a list is an error, not permission to draw everywhere;
    // Present still runs, with no rectangles.
    if (clipper_ != nullptr && !clipper_->hasList_) {
        Present(copied_.data(), 0);
        return DDERR_NOCLIPLIST;
    }
    if (!area.Empty()) {
        if (clipper_ == nullptr) {
            copied_.push_back(ToRect(area));
        } else {
            for (const RECT& clip : clipper_->rects_) {
                const Area part = Intersect(area, Area{clip.left, clip.top, clip.right, clip.bottom});
                if (!part.Empty()) copied_.push_back(ToRect(part));
            }
        }
    }
    for (const RECT& part : copied_) {
        // Adding the offsets leads back to the source: in the example, 10 + -10 starts at source
        // column 0.
        CopyBlock(part, *source, static_cast<int>(part.left + dx), static_cast<int>(part.top + dy), keyed);
    }
    Present(copied_.data(), copied_.size());
    return DD_OK;
}

// Null means the whole surface. Unlike Blt, which cuts its rectangles, a rectangle reaching
// outside is refused. The returned pointer is the rectangle's top left pixel, and lPitch leads
// from there to the next row.
HRESULT DisplaySurface::Lock(const RECT* rect, DDSURFACEDESC* desc, DWORD, HANDLE) {
    if (desc == nullptr) return DDERR_INVALIDPARAMS;
    if (access_ != Access::Free) return DDERR_SURFACEBUSY;
    const RECT r = rect ? *rect : RECT{0, 0, width_, height_};
    if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_ || r.left > r.right ||
        r.top > r.bottom) {
        return DDERR_INVALIDRECT;
    }
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = Row(r.top) + r.left;
    access_ = Access::Locked;
    // Remembered because Unlock ignores its own argument and presents this rectangle.
    lockRect_ = r;
    return DD_OK;
}

HRESULT DisplaySurface::Unlock(const RECT*) {
    if (access_ != Access::Locked) return DDERR_NOTLOCKED;
    access_ = Access::Free;
    // An empty rectangle can be locked, but there is nothing to present for it.
    if (lockRect_.left < lockRect_.right && lockRect_.top < lockRect_.bottom) {
        Present(&lockRect_, 1);
    }
    return DD_OK;
}

HRESULT DisplaySurface::GetDC(HDC* dc) {
    if (dc == nullptr) return DDERR_INVALIDPARAMS;
    if (access_ != Access::Free) return DDERR_SURFACEBUSY;
    HDC context = platform::OpenSurfaceContext(this);
    if (context == nullptr) return DDERR_OUTOFMEMORY;
    // The state changes only once the context exists, so a failed GetDC leaves the surface free.
    dc_ = context;
    access_ = Access::Drawing;
    *dc = context;
    return DD_OK;
}

HRESULT DisplaySurface::ReleaseDC(HDC dc) {
    if (access_ != Access::Drawing || dc != dc_) return DDERR_INVALIDPARAMS;
    platform::CloseSurfaceContext(dc_);
    dc_ = nullptr;
    access_ = Access::Free;
    // No drawn area is recorded here, so the whole surface is presented.
    const RECT all{0, 0, width_, height_};
    Present(&all, 1);
    return DD_OK;
}

// ---- DirectDraw ----

DirectDraw::DirectDraw() = default;
HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD) {
    if (window != nullptr && !IsWindow(window)) return DDERR_INVALIDPARAMS;
    window_ = window;
    return DD_OK;
}

HRESULT DirectDraw::CreateSurface(const DDSURFACEDESC* desc, std::unique_ptr<DisplaySurface>* surface) {
    if (desc == nullptr || surface == nullptr) return DDERR_INVALIDPARAMS;
    // The old surface goes first, so the caller is left with null if creation fails. An old
    // primary surface thereby gives up its screen use before a new one is counted.
    surface->reset();
    if ((desc->dwFlags & DDSD_CAPS) && (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)) {
        platform::Screen& screen = platform::Screen::Instance();
        if (!screen.Exists()) return DDERR_NOHWND;
        // The primary surface borrows the screen's pixels and takes the screen's size; any width
        // or height in the description is ignored.
        surface->reset(new (std::nothrow) DisplaySurface(screen.Width(), screen.Height(), screen.Pixels(),
                                                         screen.Width(), true));
        if (!*surface) return DDERR_OUTOFMEMORY;
        screen.AddUser();
        return DD_OK;
    }
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || desc->dwWidth < 1 ||
        desc->dwWidth > kMaxSide || desc->dwHeight < 1 || desc->dwHeight > kMaxSide) {
        return DDERR_INVALIDPARAMS;
    }
    const int width = static_cast<int>(desc->dwWidth);
    const int height = static_cast<int>(desc->dwHeight);
    // Rows start on 16-byte boundaries, as display memory tends to; callers must go by
    // the pitch, not the width.
    const int pitch = (width + 7) & ~7;
    // The trailing parentheses zero the pixels. A width of 10 has a pitch of 16, so 3 rows take 48
    // pixels, or 96 bytes.
    std::unique_ptr<uint16_t[]> pixels(new (std::nothrow) uint16_t[static_cast<size_t>(pitch) * height]());
    if (!pixels) return DDERR_OUTOFMEMORY;
    std::unique_ptr<DisplaySurface> made(new (std::nothrow)
                                             DisplaySurface(width, height, pixels.get(), pitch, false));
    if (!made) return DDERR_OUTOFMEMORY;
    // Moving the owner does not move the array, so the raw pointer given to the constructor stays
    // valid and now lives as long as the surface.
    made->ownPixels_ = std::move(pixels);
    *surface = std::move(made);
    return DD_OK;
}

HRESULT DirectDraw::CreateClipper(DWORD, std::unique_ptr<Clipper>* clipper) {
    if (clipper == nullptr) return DDERR_INVALIDPARAMS;
    // The nothrow form turns a failed allocation into a null pointer, reported below as
    // DDERR_OUTOFMEMORY; the previous clipper is gone either way.
    clipper->reset(new (std::nothrow) Clipper());
    return *clipper ? DD_OK : DDERR_OUTOFMEMORY;
}

HRESULT DirectDrawCreate(std::unique_ptr<DirectDraw>* directDraw) {
    if (directDraw == nullptr) return DDERR_INVALIDPARAMS;
    platform::Video();  // the backend is chosen by now
    directDraw->reset(new (std::nothrow) DirectDraw());
    return *directDraw ? DD_OK : DDERR_OUTOFMEMORY;
}
