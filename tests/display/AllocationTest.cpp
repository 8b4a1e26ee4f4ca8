// Once warm, a frame's drawing and copying allocate nothing: counted by replacing the
// global allocation functions of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "SurfaceFixture.h"
#include "platform/gdi/Draw.h"

namespace {
std::atomic<long> gAllocations{0};
}

// These are the replacement pair itself; GCC cannot tell it from a mismatched one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
void* CountedAllocation(size_t size) {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every ordinary form, so that no allocation bypasses the count (or pairs with another
// allocator's release).
void* operator new(size_t size) {
    if (void* p = CountedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    if (void* p = CountedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

TEST(AllocationTest, FrameOfTextFillsAndClippedKeyedCopiesAllocatesNothingOnceWarm) {
    std::unique_ptr<DirectDraw> dd;
    ASSERT_EQ(DirectDrawCreate(&dd), DD_OK);
    auto label = MakeSurface(*dd, 120, 40);
    auto frame = MakeSurface(*dd, 200, 100);
    std::unique_ptr<Clipper> clipper;
    ASSERT_EQ(dd->CreateClipper(0, &clipper), DD_OK);
    frame->SetClipper(clipper.get());
    DDCOLORKEY key{0xF81F, 0xF81F};
    label->SetColorKey(DDCKEY_SRCBLT, &key);
    LOGFONTW lf{};
    lf.lfHeight = -12;
    HFONT font = CreateFontIndirectW(&lf);
    HBRUSH clear = CreateSolidBrush(0xFF00FF);
    unsigned char region[32 + 2 * 16] = {};
    RGNDATAHEADER header{32, RDH_RECTANGLES, 2, 32, RECT{0, 0, 200, 100}};
    RECT rects[2] = {RECT{0, 0, 60, 40}, RECT{60, 0, 120, 40}};
    std::memcpy(region, &header, 32);
    std::memcpy(region + 32, rects, 32);

    auto drawFrame = [&] {
        HDC dc = nullptr;
        ASSERT_EQ(label->GetDC(&dc), DD_OK);
        RECT all{0, 0, 120, 40};
        FillRect(dc, &all, clear);
        SetTextColor(dc, 0xFFFFFF);
        SetBkColor(dc, 0xFF00FF);
        HGDIOBJ old = SelectObject(dc, font);
        DrawTextW(dc, u"正在播放\r\nPlaying 03:25", -1, &all, DT_CENTER);
        SelectObject(dc, old);
        ASSERT_EQ(label->ReleaseDC(dc), DD_OK);
        clipper->SetClipList(reinterpret_cast<const RGNDATAHEADER*>(region), 0);
        RECT dest{10, 10, 130, 50};
        ASSERT_EQ(frame->Blt(&dest, label.get(), &all, DDBLT_KEYSRC), DD_OK);
    };
    drawFrame();  // warm-up: glyphs, handle slots, the clip list
    const long before = gAllocations.load();
    ASSERT_GT(before, 0);  // the counting reaches the platform library
    for (int i = 0; i < 20; ++i) drawFrame();
    EXPECT_EQ(gAllocations.load() - before, 0);
    DeleteObject(clear);
    DeleteObject(font);
}

}  // namespace
