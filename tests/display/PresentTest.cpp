// The primary surface: presentation of exactly the clipped rectangles, and the shot of
// the screen as presented.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "SurfaceFixture.h"
#include "WindowFixture.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Draw.h"
#include "tests/support/Png.h"

namespace {

// Copies a back surface to the window's primary surface through a clip list and checks what
// reached the screen, using the presentation counters, the primary's own pixels and a PNG shot.
// RegionData packs rectangles into the byte layout a clip list needs, a 32-byte header and then 16
// bytes each, and PresentThrough hands that to the clipper before each copy. The counters are
// compared with an earlier snapshot where a running total matters.
std::vector<unsigned char> RegionData(const std::vector<RECT>& rects) {
    std::vector<unsigned char> data(32 + rects.size() * 16);
    RGNDATAHEADER header{32, RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                         static_cast<DWORD>(rects.size() * 16), RECT{0, 0, 64, 48}};
    std::memcpy(data.data(), &header, 32);
    if (!rects.empty()) std::memcpy(data.data() + 32, rects.data(), rects.size() * 16);
    return data;
}

// The low bit is set so that no pixel is zero, which keeps an untouched black pixel from passing
// as a copied one. The largest value, at 63,47, is 63423, so the pattern never equals the white
// 0xFFFF painted later.
uint16_t Back(int x, int y) {
    return static_cast<uint16_t>((x * 997 + y * 13) | 1);
}

class PresentTest : public WindowTest {
protected:
    // The window must exist before the display object is tied to it, and the primary surface is
    // requested without a size because it takes the window's. The back surface is painted but not
    // yet presented.
    void SetUp() override {
        WindowTest::SetUp();
        window_ = Create(nullptr, 64, 48);
        ShowWindow(window_, SW_SHOW);
        ASSERT_EQ(DirectDrawCreate(&dd_), DD_OK);
        ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(dd_->CreateSurface(&desc, &primary_), DD_OK);
        back_ = MakeSurface(*dd_, 64, 48);
        ASSERT_EQ(dd_->CreateClipper(0, &clipper_), DD_OK);
        ASSERT_EQ(primary_->SetClipper(clipper_.get()), DD_OK);
        Paint(*back_, Back);
    }
    // The clipper and surfaces are let go before the base class tears down its windows.
    void TearDown() override {
        clipper_.reset();
        back_.reset();
        primary_.reset();
        WindowTest::TearDown();
    }

    void PresentThrough(const std::vector<RECT>& rects) {
        auto list = RegionData(rects);
        ASSERT_EQ(clipper_->SetClipList(reinterpret_cast<const RGNDATAHEADER*>(list.data()), 0), DD_OK);
        // The copy always names the whole surface, so the clip list alone decides which pixels
        // arrive.
        RECT all{0, 0, 64, 48};
        ASSERT_EQ(primary_->Blt(&all, back_.get(), &all, 0), DD_OK);
    }

    HWND window_ = nullptr;
    std::unique_ptr<DirectDraw> dd_;
    std::unique_ptr<DisplaySurface> primary_, back_;
    std::unique_ptr<Clipper> clipper_;
};

TEST_F(PresentTest, PrimarySurfaceIsTheScreenOfTheWindowsSize) {
    EXPECT_TRUE(primary_->IsPrimary());
    EXPECT_EQ(primary_->Width(), 64);
    EXPECT_EQ(primary_->Height(), 48);
}

TEST_F(PresentTest, OnlyTheClippedRectanglesArePresented) {
    PresentThrough({RECT{0, 0, 64, 48}});
    const PresentStats full = GetPresentStats();
    EXPECT_EQ(full.lastRects, 1u);
    EXPECT_EQ(full.lastPixels, 64u * 48u);

    // A frame in which nothing changed presents nothing.
    Paint(*back_, [](int, int) { return uint16_t{0xFFFF}; });
    PresentThrough({});
    const PresentStats none = GetPresentStats();
    // An empty clip list still counts as a presentation, but one with no rectangles and no pixels.
    EXPECT_EQ(none.presents, full.presents + 1);
    EXPECT_EQ(none.lastRects, 0u);
    EXPECT_EQ(none.lastPixels, 0u);
    EXPECT_EQ(none.totalPixels, full.totalPixels);
    // The back surface is white by now, so finding the old pattern proves that nothing was copied.
    ForEachPixel(*primary_, [](int x, int y, uint16_t& p) { EXPECT_EQ(p, Back(x, y)); });

    // Two dirty rectangles, one cut by the screen's edge.
    PresentThrough({RECT{2, 3, 6, 8}, RECT{60, 40, 70, 50}});
    const PresentStats two = GetPresentStats();
    EXPECT_EQ(two.lastRects, 2u);
    // The first rectangle is 4 by 5. The second is cut from 10 by 10 to columns 60 to 63 and rows
    // 40 to 47, so 20 + 32 = 52 pixels.
    EXPECT_EQ(two.lastPixels, 4u * 5u + 4u * 8u);
}

TEST_F(PresentTest, ShotWritesTheScreenAsPresented) {
    PresentThrough({RECT{0, 0, 64, 48}});
    // mkdtemp writes the unique name over the X characters, so this has to be a writable array.
    char dir[] = "/tmp/display_shot_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/screen.png";
    ASSERT_TRUE(WriteScreenPng(path.c_str()));
    const PixelImage image = ReadPng(path);
    ASSERT_GT(image.width, 0);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t expected[3];
            WidenRgb565(Back(x, y), expected);
            ASSERT_EQ(0, std::memcmp(image.At(x, y), expected, 3)) << x << "," << y;
        }
    }
    // The parent folders do not exist, so the write must report failure.
    EXPECT_FALSE(WriteScreenPng((std::string(dir) + "/no/such/folder.png").c_str()));
    std::remove(path.c_str());
    rmdir(dir);
}

TEST_F(PresentTest, DrawingOnTheScreenIsPresentedWhenTheContextIsReleased) {
    const PresentStats before = GetPresentStats();
    HDC dc = nullptr;
    ASSERT_EQ(primary_->GetDC(&dc), DD_OK);
    RECT r{0, 0, 8, 8};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_EQ(primary_->ReleaseDC(dc), DD_OK);
    const PresentStats after = GetPresentStats();
    EXPECT_EQ(after.presents, before.presents + 1);
    // The whole screen is presented on release, although the fill touched only 8 by 8 pixels.
    EXPECT_EQ(after.lastPixels, 64u * 48u);
}

}  // namespace
