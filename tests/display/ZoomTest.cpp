// Zoom factors, the picture's place in a larger window or display, the way back from
// window pixels to screen pixels, and the nearest-neighbour copy of dirty rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "platform/video/Zoom.h"

namespace platform {
namespace {

TEST(ZoomTest, AutoZoomIsTheLargestWholeFactorCoveringAtMostHalfTheArea) {
    struct Case {
        int w, h, areaW, areaH, zoom;
    } cases[] = {
        {480, 272, 1920, 1080, 2},  // 960 x 544 is a quarter; 1440 x 816 would be more than half
        {480, 272, 1366, 768, 2},   // 522240 of 524288: just inside half
        {480, 272, 1280, 720, 1},   // 960 x 544 would cover 57 %
        {480, 272, 3840, 2160, 5},  // 2400 x 1360 is 39 %; 2880 x 1632 is 57 %
        {480, 272, 400, 200, 1},    // never below 1, even when it does not fit
        {320, 240, 640, 1000, 2},   // the width stops it: 3 would not fit across
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutoZoom(c.w, c.h, c.areaW, c.areaH), c.zoom) << c.areaW << "x" << c.areaH;
    }
}

TEST(ZoomTest, FitInAreaCentresAWholeOrAnyFactorKeepingTheAspect) {
    struct Case {
        int areaW, areaH;
        bool any;
        ZoomLayout want;
    } cases[] = {
        {1280, 800, false, {160, 128, 960, 544}},
        {1280, 800, true, {0, 37, 1280, 725}},  // 1280 / 480 = 2.67 across decides
        {1920, 1080, false, {240, 132, 1440, 816}},
        {1000, 2000, true, {0, 717, 1000, 566}},  // a tall area
        {480, 272, false, {0, 0, 480, 272}},
        {300, 300, false, {0, 65, 300, 170}},  // smaller than the picture: shrunk to fit
    };
    for (const Case& c : cases) {
        const ZoomLayout got = FitInArea(480, 272, c.areaW, c.areaH, c.any);
        EXPECT_EQ(got.x, c.want.x) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(got.y, c.want.y) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(got.width, c.want.width) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(got.height, c.want.height) << c.areaW << "x" << c.areaH;
    }
}

TEST(ZoomTest, HostPixelsMapBackToScreenPixelsAndTheBorderToNothing) {
    const ZoomLayout layout{160, 128, 960, 544};
    int x = -1, y = -1;
    EXPECT_TRUE(HostToScreen(layout, 480, 272, 160, 128, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(HostToScreen(layout, 480, 272, 1119, 671, &x, &y));
    EXPECT_EQ(x, 479);
    EXPECT_EQ(y, 271);
    EXPECT_TRUE(HostToScreen(layout, 480, 272, 161 + 2 * 100, 129 + 2 * 50, &x, &y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    for (auto [hx, hy] : {std::pair{159, 300}, {1120, 300}, {500, 127}, {500, 672}, {0, 0}}) {
        EXPECT_FALSE(HostToScreen(layout, 480, 272, hx, hy, &x, &y)) << hx << "," << hy;
    }
    // Any factor: the first and last host pixels of the picture still reach the screen's edges.
    const ZoomLayout fill{0, 37, 1280, 725};
    EXPECT_TRUE(HostToScreen(fill, 480, 272, 1279, 37 + 724, &x, &y));
    EXPECT_EQ(x, 479);
    EXPECT_EQ(y, 271);
}

// Every target pixel shows the source pixel it maps to; a dirty rectangle writes exactly
// the target pixels whose source lies in it, so pieces meet without gaps or overlap.
TEST(ZoomTest, NearestCopyOfRectanglesMatchesTheWholePictureZoomed) {
    constexpr int kW = 48, kH = 27;
    std::vector<unsigned short> source(kW * kH);
    for (int i = 0; i < kW * kH; ++i) source[i] = static_cast<unsigned short>(i * 7 + 1);
    for (const ZoomLayout& layout :
         {ZoomLayout{0, 0, 128, 72}, ZoomLayout{0, 0, 96, 54}, ZoomLayout{0, 0, 31, 17}}) {
        SCOPED_TRACE(layout.width);
        NearestZoom zoom;
        zoom.SetUp(kW, kH, layout);
        std::vector<unsigned short> target(static_cast<size_t>(layout.width) * layout.height, 0);
        const int rects[][4] = {{0, 0, 17, 27}, {17, 0, 48, 10}, {17, 10, 48, 27}};
        for (const auto& r : rects) {
            int l = 0, t = 0, rr = 0, b = 0;
            std::vector<unsigned short> before = target;
            zoom.Copy(source.data(), r[0], r[1], r[2], r[3], target.data(), layout.width, &l, &t, &rr, &b);
            for (int y = 0; y < layout.height; ++y) {
                for (int x = 0; x < layout.width; ++x) {
                    const int sx = x * kW / layout.width, sy = y * kH / layout.height;
                    const bool inside = sx >= r[0] && sx < r[2] && sy >= r[1] && sy < r[3];
                    const size_t i = static_cast<size_t>(y) * layout.width + x;
                    ASSERT_EQ(inside, target[i] != before[i]) << x << "," << y;
                    ASSERT_EQ(inside, x >= l && x < rr && y >= t && y < b) << x << "," << y;
                }
            }
        }
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                ASSERT_EQ(target[static_cast<size_t>(y) * layout.width + x],
                          source[static_cast<size_t>(y * kH / layout.height) * kW + x * kW / layout.width])
                    << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace platform
