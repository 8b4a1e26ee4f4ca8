// Block copies between RGB565 surfaces: colour key, clip lists, clipping of any
// rectangle, locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "SurfaceFixture.h"
#include "platform/gdi/Display.h"

namespace {

// Checks block copies by painting a source with a position-dependent pattern, copying, and
// comparing every destination pixel with the value computed for its place. Each test gets a new
// DirectDraw object from the fixture and makes its own surfaces from it. Clip lists are built as
// raw bytes, so malformed headers can be passed as easily as good ones. Refused calls are checked
// for their error code and, in several tests, for leaving the destination untouched.
constexpr uint16_t kKey = 0xF81F;

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DirectDrawCreate(&dd_), DD_OK); }
    std::unique_ptr<DirectDraw> dd_;
};

// A clip list in the region-data layout: 32-byte header, then the rectangles.
std::vector<unsigned char> RegionData(const std::vector<RECT>& rects) {
    // Three rectangles take 32 + 3 * 16 = 80 bytes.
    std::vector<unsigned char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATAHEADER header{32, RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                         static_cast<DWORD>(rects.size() * 16), RECT{0, 0, 100, 100}};
    std::memcpy(data.data(), &header, sizeof header);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!rects.empty()) std::memcpy(data.data() + 32, rects.data(), rects.size() * sizeof(RECT));
    return data;
}

// The result points into the vector's own storage, so the vector must outlive its use.
const RGNDATAHEADER* AsRegion(const std::vector<unsigned char>& data) {
    return reinterpret_cast<const RGNDATAHEADER*>(data.data());
}

// Two pixels share a value only if their x differ by a multiple of 311, so on these small surfaces
// a misplaced pixel shows. The + 1 keeps (0, 0) from being 0, the value of a new surface.
uint16_t SourcePattern(int x, int y) {
    return static_cast<uint16_t>(x * 7 + y * 311 + 1);
}

TEST_F(SurfaceTest, OffscreenSurfaceHasItsSizeAndAPitchOfAtLeastItsWidth) {
    auto surface = MakeSurface(*dd_, 13, 5);
    ASSERT_TRUE(surface);
    DDSURFACEDESC desc{};
    ASSERT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    EXPECT_EQ(desc.dwWidth, 13u);
    EXPECT_EQ(desc.dwHeight, 5u);
    // The pitch counts bytes: 13 pixels need at least 26. It must be even so that each row starts
    // on a whole 16-bit pixel.
    EXPECT_GE(desc.lPitch, 13 * 2);
    EXPECT_EQ(desc.lPitch % 2, 0);
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
    // A new surface reads as all zero; other tests rely on this when they expect 0 for untouched
    // pixels.
    ForEachPixel(*surface, [](int, int, uint16_t& p) { EXPECT_EQ(p, 0); });
}

TEST_F(SurfaceTest, SurfaceCreationFailureIsReported) {
    DDSURFACEDESC desc{};
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    std::unique_ptr<DisplaySurface> surface;
    for (auto [w, h] : std::vector<std::pair<DWORD, DWORD>>{{0, 10}, {10, 0}, {100000, 10}}) {
        desc.dwWidth = w;
        desc.dwHeight = h;
        // The output pointer must stay empty after a failure, so a caller can test either the
        // result or the pointer.
        EXPECT_TRUE(FAILED(dd_->CreateSurface(&desc, &surface))) << w << "x" << h;
        EXPECT_FALSE(surface);
    }
    // dwHeight still holds 10 from the last round, so it is the missing flag, not the value, that
    // makes this fail.
    desc.dwFlags = DDSD_WIDTH;  // height missing
    desc.dwWidth = 10;
    EXPECT_TRUE(FAILED(dd_->CreateSurface(&desc, &surface)));
}

TEST_F(SurfaceTest, LockAddressesTheRectanglesFirstPixel) {
    auto surface = MakeSurface(*dd_, 20, 10);
    // The returned address is that of pixel (3, 4), but lPitch still spans a full surface row. One
    // pitch further and one pixel to the right is therefore (4, 5), as the reads below confirm.
    RECT r{3, 4, 8, 9};
    DDSURFACEDESC desc{};
    ASSERT_EQ(surface->Lock(&r, &desc, DDLOCK_WRITEONLY, nullptr), DD_OK);
    auto* first = static_cast<uint16_t*>(desc.lpSurface);
    first[0] = 0x1111;
    reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(first) + desc.lPitch)[1] = 0x2222;
    // Locked: no second lock, no copy, no drawing context.
    DDSURFACEDESC again{};
    EXPECT_EQ(surface->Lock(nullptr, &again, 0, nullptr), DDERR_SURFACEBUSY);
    auto other = MakeSurface(*dd_, 20, 10);
    EXPECT_EQ(surface->Blt(nullptr, other.get(), nullptr, 0), DDERR_SURFACEBUSY);
    HDC dc = nullptr;
    EXPECT_EQ(surface->GetDC(&dc), DDERR_SURFACEBUSY);
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
    // Locks do not nest: one Unlock ends the lock and a second one is an error.
    EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
    EXPECT_EQ(PixelAt(*surface, 3, 4), 0x1111);
    EXPECT_EQ(PixelAt(*surface, 4, 5), 0x2222);
    // The right edge 21 is one past the 20-pixel width. Lock refuses such a rectangle, whereas Blt
    // clips it.
    RECT outside{15, 5, 21, 10};
    EXPECT_EQ(surface->Lock(&outside, &desc, 0, nullptr), DDERR_INVALIDRECT);
}

TEST_F(SurfaceTest, CopyMovesTheBlockAndNothingElse) {
    auto source = MakeSurface(*dd_, 16, 16);
    auto dest = MakeSurface(*dd_, 16, 16);
    Paint(*source, SourcePattern);
    Paint(*dest, [](int, int) { return uint16_t{0x0841}; });
    // Both blocks are 5 x 6 with exclusive right and bottom edges. Source minus destination is
    // (+3, -2), so destination (2, 3) takes source (5, 1).
    RECT d{2, 3, 7, 9}, s{5, 1, 10, 7};
    ASSERT_EQ(dest->Blt(&d, source.get(), &s, 0), DD_OK);
    ForEachPixel(*dest, [&](int x, int y, uint16_t& p) {
        const bool inside = x >= 2 && x < 7 && y >= 3 && y < 9;
        EXPECT_EQ(p, inside ? SourcePattern(x + 3, y - 2) : 0x0841) << x << "," << y;
    });
}

TEST_F(SurfaceTest, KeyedCopyLeavesDestinationUnderKeyPixelsUnchanged) {
    // 27 columns: whole groups of eight pixels and a remainder.
    auto source = MakeSurface(*dd_, 27, 8);
    auto dest = MakeSurface(*dd_, 27, 8);
    // The diagonal pattern shifts by one column per row, so key pixels fall at differing positions
    // within a group of eight and in the three left over.
    auto isKey = [](int x, int y) { return (x + y) % 3 == 0; };
    // The pattern reaches at most 26 * 7 + 7 * 311 + 1 = 2360 here, far below kKey, so only the
    // chosen pixels carry the key.
    Paint(*source, [&](int x, int y) { return isKey(x, y) ? kKey : SourcePattern(x, y); });
    Paint(*dest, [](int x, int y) { return static_cast<uint16_t>(0x1000 + x + y); });
    DDCOLORKEY key{kKey, kKey};
    // The key belongs to the surface being read, not to the one written.
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

    ASSERT_EQ(dest->Blt(nullptr, source.get(), nullptr, DDBLT_KEYSRC | DDBLT_WAIT), DD_OK);
    ForEachPixel(*dest, [&](int x, int y, uint16_t& p) {
        EXPECT_EQ(p, isKey(x, y) ? 0x1000 + x + y : SourcePattern(x, y)) << x << "," << y;
    });
    // Without the flag the key colour is copied like any other.
    ASSERT_EQ(dest->Blt(nullptr, source.get(), nullptr, 0), DD_OK);
    // The key is still set on the source; it takes effect only when the copy asks for it.
    ForEachPixel(*dest,
                 [&](int x, int y, uint16_t& p) { EXPECT_EQ(p, isKey(x, y) ? kKey : SourcePattern(x, y)); });
}

TEST_F(SurfaceTest, KeyedCopyFromASurfaceWithoutKeyFailsAndChangesNothing) {
    auto source = MakeSurface(*dd_, 8, 8);
    auto dest = MakeSurface(*dd_, 8, 8);
    Paint(*source, SourcePattern);
    EXPECT_EQ(dest->Blt(nullptr, source.get(), nullptr, DDBLT_KEYSRC), DDERR_NOCOLORKEY);
    ForEachPixel(*dest, [](int, int, uint16_t& p) { EXPECT_EQ(p, 0); });
    // A key must be a single colour: differing low and high values are refused.
    DDCOLORKEY range{0x0000, 0x0010};
    EXPECT_TRUE(FAILED(source->SetColorKey(DDCKEY_SRCBLT, &range)));
}

TEST_F(SurfaceTest, ClipListLimitsCopiesToItsRectangles) {
    auto source = MakeSurface(*dd_, 32, 32);
    auto dest = MakeSurface(*dd_, 32, 32);
    Paint(*source, SourcePattern);
    std::unique_ptr<Clipper> clipper;
    ASSERT_EQ(dd_->CreateClipper(0, &clipper), DD_OK);
    ASSERT_EQ(dest->SetClipper(clipper.get()), DD_OK);

    // Never given a list: nothing passes.
    EXPECT_EQ(dest->Blt(nullptr, source.get(), nullptr, 0), DDERR_NOCLIPLIST);
    ForEachPixel(*dest, [](int, int, uint16_t& p) { EXPECT_EQ(p, 0); });

    // An empty list: the copy succeeds and changes nothing.
    auto empty = RegionData({});
    ASSERT_EQ(clipper->SetClipList(AsRegion(empty), 0), DD_OK);
    EXPECT_EQ(dest->Blt(nullptr, source.get(), nullptr, 0), DD_OK);
    ForEachPixel(*dest, [](int, int, uint16_t& p) { EXPECT_EQ(p, 0); });

    // Two rectangles, one reaching past the surface, one inverted (covers nothing).
    auto two = RegionData({RECT{1, 1, 4, 3}, RECT{28, 20, 40, 40}, RECT{10, 10, 5, 5}});
    ASSERT_EQ(clipper->SetClipList(AsRegion(two), 0), DD_OK);
    EXPECT_EQ(dest->Blt(nullptr, source.get(), nullptr, 0), DD_OK);
    ForEachPixel(*dest, [](int x, int y, uint16_t& p) {
        // The second rectangle {28, 20, 40, 40} is cut at the surface edge, leaving columns 28 to
        // 31 and rows 20 to 31, so no upper bounds are needed here. The inverted one adds nothing
        // and does not make the list invalid.
        const bool inside = (x >= 1 && x < 4 && y >= 1 && y < 3) || (x >= 28 && y >= 20);
        EXPECT_EQ(p, inside ? SourcePattern(x, y) : 0) << x << "," << y;
    });

    Clipper* attached = nullptr;
    EXPECT_EQ(dest->GetClipper(&attached), DD_OK);
    EXPECT_EQ(attached, clipper.get());
}

TEST_F(SurfaceTest, MalformedClipListIsRefused) {
    std::unique_ptr<Clipper> clipper;
    ASSERT_EQ(dd_->CreateClipper(0, &clipper), DD_OK);
    auto data = RegionData({RECT{0, 0, 5, 5}});
    RGNDATAHEADER header;
    std::memcpy(&header, data.data(), 32);
    for (int field = 0; field < 3; ++field) {
        // Each round starts from the good header, so exactly one field is wrong and each check is
        // tested alone.
        RGNDATAHEADER bad = header;
        if (field == 0) bad.dwSize = 40;
        if (field == 1) bad.iType = 2;
        if (field == 2) bad.nRgnSize = 8;  // smaller than its one rectangle
        std::memcpy(data.data(), &bad, 32);
        EXPECT_EQ(clipper->SetClipList(AsRegion(data), 0), DDERR_INVALIDCLIPLIST) << field;
    }
}

TEST_F(SurfaceTest, ClipperAndSurfaceMayBeReleasedInEitherOrder) {
    auto source = MakeSurface(*dd_, 8, 8);
    auto dest = MakeSurface(*dd_, 8, 8);
    Paint(*source, SourcePattern);
    {
        std::unique_ptr<Clipper> clipper;
        ASSERT_EQ(dd_->CreateClipper(0, &clipper), DD_OK);
        ASSERT_EQ(dest->SetClipper(clipper.get()), DD_OK);
    }
    // Starts as a non-null dummy, never dereferenced, to show that GetClipper writes null itself
    // when nothing is attached.
    Clipper* attached = reinterpret_cast<Clipper*>(1);
    EXPECT_EQ(dest->GetClipper(&attached), DDERR_NOCLIPPERATTACHED);
    EXPECT_EQ(attached, nullptr);
    // With the clipper gone the surface copies unrestricted again, rather than failing for want of
    // a clip list.
    EXPECT_EQ(dest->Blt(nullptr, source.get(), nullptr, 0), DD_OK);
    EXPECT_EQ(PixelAt(*dest, 7, 7), SourcePattern(7, 7));

    std::unique_ptr<Clipper> clipper;
    ASSERT_EQ(dd_->CreateClipper(0, &clipper), DD_OK);
    ASSERT_EQ(source->SetClipper(clipper.get()), DD_OK);
    // The other order: the surface goes first, and the clipper it was attached to must still
    // accept a list.
    source.reset();
    auto list = RegionData({RECT{0, 0, 1, 1}});
    EXPECT_EQ(clipper->SetClipList(AsRegion(list), 0), DD_OK);
}

TEST_F(SurfaceTest, CopyWithinOneSurfaceHandlesOverlap) {
    auto surface = MakeSurface(*dd_, 10, 10);
    Paint(*surface, SourcePattern);
    // The block moves one pixel right and down onto itself. Copied plainly from the top left, (1,
    // 1) would be overwritten with (0, 0) before being read for (2, 2), smearing one value along
    // the diagonal.
    RECT d{1, 1, 10, 10}, s{0, 0, 9, 9};
    ASSERT_EQ(surface->Blt(&d, surface.get(), &s, 0), DD_OK);
    ForEachPixel(*surface, [](int x, int y, uint16_t& p) {
        EXPECT_EQ(p, (x >= 1 && y >= 1) ? SourcePattern(x - 1, y - 1) : SourcePattern(x, y));
    });
}

// What a copy must do, pixel by pixel: the destination pixel (x, y) takes source pixel
// (x + dx, y + dy) when it lies in both rectangles' common size and in both surfaces.
struct AbsurdCase {
    // Shown by SCOPED_TRACE, so a failing pixel names its case.
    const char* name;
    RECT dest;
    RECT source;
};

TEST_F(SurfaceTest, AnyRectanglesStayInsideBothSurfaces) {
    const std::vector<AbsurdCase> cases = {
        {"inside", {2, 2, 6, 6}, {0, 0, 4, 4}},
        {"negative destination", {-5, -3, 4, 4}, {0, 0, 9, 7}},
        {"negative source", {0, 0, 6, 6}, {-4, -2, 2, 4}},
        {"past the right edge", {15, 15, 40, 40}, {0, 0, 25, 25}},
        {"source past its edge", {0, 0, 30, 30}, {5, 5, 35, 35}},
        {"far off", {1000000000, 1000000000, 1000000010, 1000000010}, {0, 0, 10, 10}},
        {"far off source", {0, 0, 10, 10}, {-1000000000, 0, -999999990, 10}},
        {"huge", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"huge shifted", {INT_MIN + 3, 0, INT_MAX, INT_MAX}, {INT_MIN, 0, INT_MAX, INT_MAX}},
        {"sizes differ", {1, 1, 4, 9}, {2, 2, 10, 4}},
        {"empty", {5, 5, 5, 9}, {0, 0, 0, 4}},
    };
    for (const AbsurdCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = MakeSurface(*dd_, 20, 18);
        // The sizes differ in both directions, 20 x 18 against 17 x 19, so clipping against the
        // wrong surface shows up.
        auto dest = MakeSurface(*dd_, 17, 19);
        Paint(*source, SourcePattern);
        Paint(*dest, [](int, int) { return uint16_t{0x0001}; });
        // Clipping is not an error: the copy reports success even where no pixel is left, as for
        // the far off and empty cases.
        ASSERT_EQ(dest->Blt(&c.dest, source.get(), &c.source, 0), DD_OK);
        // 64-bit arithmetic is needed because INT_MAX - INT_MIN overflows int. There is no
        // stretching, the smaller size counts: for "sizes differ", 3 x 7 and 8 x 2 give a block of
        // 3 x 2.
        const int64_t w =
            std::min<int64_t>(int64_t{c.dest.right} - c.dest.left, int64_t{c.source.right} - c.source.left);
        const int64_t h =
            std::min<int64_t>(int64_t{c.dest.bottom} - c.dest.top, int64_t{c.source.bottom} - c.source.top);
        ForEachPixel(*dest, [&](int x, int y, uint16_t& p) {
            // Clipping must not shift the picture. For "negative destination" the offset is 0 -
            // (-5) = 5, so destination column 0 takes source column 5, and columns 0 to 3 are
            // written.
            const int64_t sx = x + (int64_t{c.source.left} - c.dest.left);
            const int64_t sy = y + (int64_t{c.source.top} - c.dest.top);
            const bool copied = x >= c.dest.left && x < c.dest.left + w && y >= c.dest.top &&
                                y < c.dest.top + h && sx >= 0 && sx < 20 && sy >= 0 && sy < 18;
            EXPECT_EQ(p, copied ? SourcePattern(static_cast<int>(sx), static_cast<int>(sy)) : 0x0001)
                << x << "," << y;
        });
    }
}

TEST_F(SurfaceTest, InvertedRectanglesAreRefusedAndChangeNothing) {
    auto source = MakeSurface(*dd_, 8, 8);
    auto dest = MakeSurface(*dd_, 8, 8);
    Paint(*source, SourcePattern);
    // Right and bottom lie before left and top. This is refused on either side, whereas a
    // rectangle of zero width is accepted as an empty copy.
    RECT inverted{6, 6, 2, 2}, fine{0, 0, 4, 4};
    EXPECT_EQ(dest->Blt(&inverted, source.get(), &fine, 0), DDERR_INVALIDRECT);
    EXPECT_EQ(dest->Blt(&fine, source.get(), &inverted, 0), DDERR_INVALIDRECT);
    ForEachPixel(*dest, [](int, int, uint16_t& p) { EXPECT_EQ(p, 0); });
}

TEST_F(SurfaceTest, PrimarySurfaceNeedsAWindow) {
    DDSURFACEDESC desc{};
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    std::unique_ptr<DisplaySurface> primary;
    // No window was given through SetCooperativeLevel, which has to come before creating the
    // primary surface.
    EXPECT_EQ(dd_->CreateSurface(&desc, &primary), DDERR_NOHWND);
    EXPECT_FALSE(primary);
}

}  // namespace
