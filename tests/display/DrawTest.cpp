// Fills, outlines, object selection and gradients on a surface's drawing context.
#include <gtest/gtest.h>

#include "SurfaceFixture.h"
#include "platform/gdi/Draw.h"

namespace {

// Draws through a context on a 40 by 30 surface and then compares the pixels with expected RGB565
// values. SetUp creates the display object, the surface and the context in that order, and each
// test starts with the context held. Tests that inspect pixels call Release first, so the drawing
// is over before they read. MulDiv and handle selection are checked through their return values.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(DirectDrawCreate(&dd_), DD_OK);
        surface_ = MakeSurface(*dd_, 40, 30);
        ASSERT_EQ(surface_->GetDC(&dc_), DD_OK);
    }
    // Clearing dc_ lets a test release early and TearDown call this again without a second
    // ReleaseDC.
    void Release() {
        if (dc_) {
            ASSERT_EQ(surface_->ReleaseDC(dc_), DD_OK);
        }
        dc_ = nullptr;
    }
    void TearDown() override { Release(); }

    std::unique_ptr<DirectDraw> dd_;
    std::unique_ptr<DisplaySurface> surface_;
    HDC dc_ = nullptr;
};

TEST_F(DrawTest, MulDivRoundsToNearest) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    // Results round to the nearest integer with halves away from zero: 10 * 96 / 72 is 13.33 and
    // gives 13, 11 gives 14.67 and so 15, and -3 / 2 gives -2. A zero denominator or a result
    // beyond 32 bits gives -1, while the last row shows that a product too big for 32 bits is fine
    // if the quotient fits.
    const Case cases[] = {
        {9, 96, 72, 12},
        {10, 96, 72, 13},
        {11, 96, 72, 15},
        {8, 96, 72, 11},
        {0, 96, 72, 0},
        {-3, 1, 2, -2},
        {3, 1, 2, 2},
        {3, -1, 2, -2},
        {5, 5, 0, -1},
        {INT32_MAX, 4, 1, -1},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << "*" << c.numerator << "/" << c.denominator;
    }
    EXPECT_EQ(GetDeviceCaps(dc_, LOGPIXELSY), 96);
}

TEST_F(DrawTest, FillRectCoversRightAndBottomExclusiveAndClipsToTheSurface) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{5, 6, 9, 8};
    EXPECT_TRUE(FillRect(dc_, &r, red));
    // The first reaches far past the 40 by 30 surface and fills only columns 35 to 39 and rows 25
    // to 29. The second has its right and bottom before its left and top: it succeeds but paints
    // nothing.
    RECT beyond{35, 25, 1000000, 1000000}, inverted{20, 20, 10, 10};
    EXPECT_TRUE(FillRect(dc_, &beyond, red));
    EXPECT_TRUE(FillRect(dc_, &inverted, red));
    EXPECT_TRUE(DeleteObject(red));
    Release();
    ForEachPixel(*surface_, [](int x, int y, uint16_t& p) {
        const bool filled = (x >= 5 && x < 9 && y >= 6 && y < 8) || (x >= 35 && y >= 25);
        EXPECT_EQ(p, filled ? 0xF800 : 0) << x << "," << y;
    });
}

TEST_F(DrawTest, RectangleDrawsAOnePixelOutlineAroundTheBrushFill) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    HGDIOBJ oldPen = SelectObject(dc_, pen);
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    // SelectObject returns the object it replaces, which here shows the defaults of a new context:
    // black pen and white brush.
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(Rectangle(dc_, 2, 3, 10, 8));
    // Putting the old objects back first means the pen and brush are no longer selected when they
    // are deleted.
    EXPECT_EQ(SelectObject(dc_, oldPen), pen);
    EXPECT_EQ(SelectObject(dc_, oldBrush), brush);
    DeleteObject(pen);
    DeleteObject(brush);
    Release();
    ForEachPixel(*surface_, [](int x, int y, uint16_t& p) {
        const bool box = x >= 2 && x < 10 && y >= 3 && y < 8;
        // Right and bottom are exclusive, so the box from 2,3 to 10,8 has its last outline column
        // at 9 and its last row at 7.
        const bool edge = box && (x == 2 || x == 9 || y == 3 || y == 7);
        EXPECT_EQ(p, edge ? 0x001F : box ? 0x07E0 : 0) << x << "," << y;
    });
}

TEST_F(DrawTest, DeletedOrForeignHandlesDrawNothing) {
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    SelectObject(dc_, brush);
    ASSERT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    RECT all{0, 0, 40, 30};
    EXPECT_FALSE(FillRect(dc_, &all, brush));
    // The selected brush is gone: the rectangle's inside stays as it was.
    SelectObject(dc_, GetStockObject(NULL_PEN));
    // With no pen and a deleted brush there is nothing to draw with, yet the call still reports
    // success.
    EXPECT_TRUE(Rectangle(dc_, 0, 0, 40, 30));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(uintptr_t{0x7777}), GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(SetTextColor(reinterpret_cast<HDC>(uintptr_t{0x7777}), 0), CLR_INVALID);
    Release();
    ForEachPixel(*surface_, [](int, int, uint16_t& p) { EXPECT_EQ(p, 0); });
}

// Moves each 8-bit channel of a COLORREF, red in the lowest byte, into the high byte of a 16-bit
// vertex channel: 255 becomes 0xFF00.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF c) {
    return TRIVERTEX{x,
                     y,
                     static_cast<COLOR16>((c & 0xFF) << 8),
                     static_cast<COLOR16>(((c >> 8) & 0xFF) << 8),
                     static_cast<COLOR16>(((c >> 16) & 0xFF) << 8),
                     0};
}

TEST_F(DrawTest, VerticalGradientRunsFromTopColourTowardsBottomColour) {
    // Two stacked rectangles, as the spectrum paints them: top -> middle -> bottom.
    const COLORREF top = RGB(255, 0, 0), middle = RGB(255, 255, 0), bottom = RGB(0, 255, 0);
    const int h = 30, half = h / 2;
    TRIVERTEX v[4] = {Vertex(0, 0, top), Vertex(40, half, middle), Vertex(0, half, middle),
                      Vertex(40, 2 * half, bottom)};
    // Each pair holds indices into v, for the top-left and bottom-right corners: vertices 0 and 1
    // span rows 0 to 14, 2 and 3 span rows 15 to 29.
    GRADIENT_RECT rects[2] = {{0, 1}, {2, 3}};
    ASSERT_TRUE(GradientFill(dc_, v, 4, rects, 2, GRADIENT_FILL_RECT_V));
    // Index 7 is outside the four vertices, so the call must fail.
    GRADIENT_RECT bad[1] = {{0, 7}};
    EXPECT_FALSE(GradientFill(dc_, v, 4, bad, 1, GRADIENT_FILL_RECT_V));
    Release();

    auto red = [](uint16_t p) { return (p >> 11) & 0x1F; };
    auto green = [](uint16_t p) { return (p >> 5) & 0x3F; };
    EXPECT_EQ(PixelAt(*surface_, 0, 0), Rgb565FromColorRef(top));
    EXPECT_EQ(PixelAt(*surface_, 39, half), Rgb565FromColorRef(middle));
    const uint16_t last = PixelAt(*surface_, 20, h - 1);
    // The bottom colour itself is never reached: row 29 is 14/15 of the way down the lower half,
    // leaving red at 255 / 15 = 17, which is 2 in five bits.
    EXPECT_LE(red(last), 2u);  // within one step of the bottom colour
    EXPECT_EQ(green(last), 0x3Fu);
    // Rows are uniform and change monotonically.
    int previousGreen = -1;
    // Only the upper half is walked, where green climbs from 0 to full; equal neighbours are
    // allowed because rows can round to the same 6-bit step.
    for (int y = 0; y < half; ++y) {
        const uint16_t p = PixelAt(*surface_, 0, y);
        EXPECT_EQ(PixelAt(*surface_, 39, y), p);
        EXPECT_GE(static_cast<int>(green(p)), previousGreen);
        previousGreen = static_cast<int>(green(p));
    }
}

}  // namespace
