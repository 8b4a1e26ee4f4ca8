// Text: monochrome glyphs, DrawTextW layout (CR LF lines, per-line alignment,
// clipping, measuring), fallback for Chinese characters.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SurfaceFixture.h"
#include "platform/gdi/Draw.h"

namespace {

// Checks text drawing by its pixels: text goes through a drawing context onto a surface filled
// with a third colour, so ink, background cell and untouched pixels can be told apart. Expected
// positions are derived from a line height measured with the same font, not from fixed glyph
// sizes, so the checks do not depend on exact font metrics. Fonts are created and deleted by each
// test, while the drawing helper selects them only for the length of a call.
constexpr COLORREF kTextColor = RGB(0, 255, 0);
constexpr COLORREF kKeyColor = RGB(255, 0, 255);
// Surfaces hold RGB565 while the context takes COLORREF, so the expected pixel values are
// converted once here.
constexpr uint16_t kText = Rgb565FromColorRef(kTextColor);
constexpr uint16_t kKey = Rgb565FromColorRef(kKeyColor);
constexpr uint16_t kBlank = 0x0841;

HFONT MakeFont(const char16_t* face, int points) {
    LOGFONTW lf{};
    // A negative height asks for the character height rather than the cell height. At 96 dpi, 9
    // points give 9 * 96 / 72 = 12, so lfHeight is -12.
    lf.lfHeight = -MulDiv(points, 96, 72);
    lf.lfQuality = NONANTIALIASED_QUALITY;
    // Stops after 31 characters, so the last element of the zeroed array stays as the terminator.
    for (int i = 0; face[i] != 0 && i < 31; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

// Rows and columns where a line's cell (background colour) or ink shows.
struct Extent {
    // Starts inside out so that the first Add sets all four edges. A right of -1 means nothing was
    // added; right and bottom are exclusive.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int ink = 0;
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
};

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DirectDrawCreate(&dd_), DD_OK); }

    // Draws text into a fresh surface of w x h filled with kBlank; returns the surface.
    std::unique_ptr<DisplaySurface> Draw(const std::u16string& text, RECT rect, UINT format, HFONT font,
                                         int w = 200, int h = 80) {
        auto surface = MakeSurface(*dd_, w, h);
        Paint(*surface, [](int, int) { return kBlank; });
        HDC dc = nullptr;
        EXPECT_EQ(surface->GetDC(&dc), DD_OK);
        SetTextColor(dc, kTextColor);
        SetBkColor(dc, kKeyColor);
        HGDIOBJ old = SelectObject(dc, font);
        EXPECT_NE(old, nullptr);
        EXPECT_GT(DrawTextW(dc, text.c_str(), -1, &rect, format), 0);
        // The font is deselected before the context is released, so the caller can delete it
        // afterwards.
        SelectObject(dc, old);
        EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
        return surface;
    }

    int LineHeight(HFONT font) {
        auto surface = MakeSurface(*dd_, 10, 10);
        HDC dc = nullptr;
        EXPECT_EQ(surface->GetDC(&dc), DD_OK);
        SelectObject(dc, font);
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT only measures, and the returned height of this one-line text is the height
        // of a line.
        const int h = DrawTextW(dc, u"Ag", -1, &r, DT_CALCRECT);
        surface->ReleaseDC(dc);
        return h;
    }

    std::unique_ptr<DirectDraw> dd_;
};

TEST_F(TextTest, GlyphPixelsAreOnlyTheTextColourOrTheBackground) {
    HFONT font = MakeFont(u"", 9);
    ASSERT_NE(font, nullptr);
    auto surface = Draw(u"Hello, 状态 Wg!", RECT{4, 4, 196, 60}, 0, font);
    int ink = 0, cell = 0;
    ForEachPixel(*surface, [&](int, int, uint16_t& p) {
        // Any blended shade would fail here. This matters for keyed copies, where a pixel mixed
        // with the key colour would no longer match the key.
        EXPECT_TRUE(p == kText || p == kKey || p == kBlank) << std::hex << p;
        ink += p == kText;
        cell += p == kKey;
    });
    EXPECT_GT(ink, 50);
    EXPECT_GT(cell, ink);
    DeleteObject(font);
}

TEST_F(TextTest, MeasureGivesTwoLinesHeightForCrLfAndDrawsNothing) {
    HFONT font = MakeFont(u"", 10);
    const int line = LineHeight(font);
    ASSERT_GT(line, 10);
    auto surface = MakeSurface(*dd_, 100, 100);
    Paint(*surface, [](int, int) { return kBlank; });
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    SelectObject(dc, font);
    struct Case {
        const char16_t* text;
        int lines;
    };
    // Only the CR LF pair breaks a line; a lone LF or CR does not. An empty line between two pairs
    // counts with full height.
    const Case cases[] = {
        {u"first\r\nsecond line", 2}, {u"one", 1}, {u"a\nb\rc", 1}, {u"a\r\n\r\nb", 3}, {u"文件\r\n状态", 2}};
    for (const Case& c : cases) {
        // The starting rectangle is far too small on purpose: measuring replaces right and bottom
        // and leaves left and top alone, even with DT_CENTER.
        RECT r{10, 20, 15, 25};
        EXPECT_EQ(DrawTextW(dc, c.text, -1, &r, DT_CALCRECT | DT_CENTER), c.lines * line) << c.lines;
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.bottom, 20 + c.lines * line);
        EXPECT_GT(r.right, 10);
    }
    // The wider line decides the width.
    RECT shortLine{0, 0, 0, 0}, both{0, 0, 0, 0};
    DrawTextW(dc, u"ab", -1, &shortLine, DT_CALCRECT);
    DrawTextW(dc, u"ab\r\nabcdef", -1, &both, DT_CALCRECT);
    EXPECT_GT(both.right, shortLine.right);
    // A count stops the text early.
    RECT counted{0, 0, 0, 0};
    // A count of 2 covers just "ab", so neither the line break nor the wider second line is
    // measured.
    DrawTextW(dc, u"ab\r\nabcdef", 2, &counted, DT_CALCRECT);
    EXPECT_EQ(counted.right, shortLine.right);
    EXPECT_EQ(counted.bottom, line);
    surface->ReleaseDC(dc);
    ForEachPixel(*surface, [](int, int, uint16_t& p) { EXPECT_EQ(p, kBlank); });
    DeleteObject(font);
}

TEST_F(TextTest, MeasureNearTheCoordinateLimitIsHeldThere) {
    HFONT font = MakeFont(u"", 10);
    auto surface = MakeSurface(*dd_, 10, 10);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    SelectObject(dc, font);
    // Adding the text's size to an origin 5 below the limit would overflow, so right and bottom
    // must stop at INT32_MAX instead of wrapping to negative values.
    RECT r{INT32_MAX - 5, INT32_MAX - 5, 0, 0};
    EXPECT_GT(DrawTextW(dc, u"wide text", -1, &r, DT_CALCRECT), 0);
    EXPECT_EQ(r.right, INT32_MAX);
    EXPECT_EQ(r.bottom, INT32_MAX);
    // Drawing there touches nothing of the surface.
    RECT far{INT32_MAX - 5, 0, INT32_MAX, 10};
    DrawTextW(dc, u"wide text", -1, &far, DT_RIGHT);
    surface->ReleaseDC(dc);
    ForEachPixel(*surface, [](int, int, uint16_t& p) { EXPECT_EQ(p, 0); });
    DeleteObject(font);
}

// Each line's cell, found from its rows of the background colour.
std::vector<Extent> LineCells(DisplaySurface& surface, int lineHeight, int top, int lines) {
    std::vector<Extent> cells(lines);
    ForEachPixel(surface, [&](int x, int y, uint16_t& p) {
        // Ink and background both belong to the cell; rows above top would give a wrong line
        // index.
        if (p == kBlank || y < top) return;
        // With top 10 and a line height of 15, row 27 falls in line (27 - 10) / 15 = 1. Rows past
        // the last expected line are dropped.
        const int line = (y - top) / lineHeight;
        if (line < lines) cells[line].Add(x, y);
    });
    return cells;
}

TEST_F(TextTest, EachLineIsAlignedOnItsOwnAndTextStartsAtTheTop) {
    HFONT font = MakeFont(u"", 9);
    const int line = LineHeight(font);
    const RECT rect{20, 10, 180, 76};
    struct Case {
        UINT format;
        const char* name;
    };
    // The vertical flags act only on single lines: every case starts at the top.
    const Case cases[] = {{DT_LEFT, "left"},
                          {DT_CENTER, "centre"},
                          {DT_RIGHT, "right"},
                          {DT_CENTER | DT_VCENTER, "centre+vcentre"},
                          {DT_RIGHT | DT_BOTTOM, "right+bottom"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = Draw(u"ab\r\nabcdefgh", rect, c.format, font);
        auto cells = LineCells(*surface, line, rect.top, 2);
        // Stops here if a line drew nothing, since its untouched extent would make the comparisons
        // below meaningless.
        ASSERT_GE(cells[0].right, 0);
        ASSERT_GE(cells[1].right, 0);
        EXPECT_EQ(cells[0].top, rect.top);
        EXPECT_EQ(cells[1].top, rect.top + line);
        EXPECT_LT(cells[0].right - cells[0].left, cells[1].right - cells[1].left);
        // The tests use & because some cases also carry a vertical flag. DT_LEFT is zero and
        // cannot be tested for, so it is what remains in the last branch.
        if (c.format & DT_CENTER) {
            const int mid = (rect.left + rect.right) / 2;
            // The middle is (20 + 180) / 2 = 100. A cell of odd width cannot be centred exactly,
            // hence the tolerance of one pixel.
            EXPECT_NEAR((cells[0].left + cells[0].right) / 2.0, mid, 1.0);
            EXPECT_NEAR((cells[1].left + cells[1].right) / 2.0, mid, 1.0);
        } else if (c.format & DT_RIGHT) {
            EXPECT_EQ(cells[0].right, rect.right);
            EXPECT_EQ(cells[1].right, rect.right);
        } else {
            EXPECT_EQ(cells[0].left, rect.left);
            EXPECT_EQ(cells[1].left, rect.left);
        }
    }
    DeleteObject(font);
}

TEST_F(TextTest, SingleLineHonoursVerticalFlags) {
    HFONT font = MakeFont(u"", 9);
    const int line = LineHeight(font);
    const RECT rect{0, 0, 200, 80};
    auto middle = Draw(u"mid", rect, DT_SINGLELINE | DT_VCENTER, font);
    // Passing 80 as the line height treats the whole surface as one band, so the extent gives the
    // cell's real top wherever it was placed.
    EXPECT_EQ(LineCells(*middle, 80, 0, 1)[0].top, (80 - line) / 2);
    auto bottom = Draw(u"low", rect, DT_SINGLELINE | DT_BOTTOM, font);
    EXPECT_EQ(LineCells(*bottom, 80, 0, 1)[0].bottom, 80);
    DeleteObject(font);
}

TEST_F(TextTest, TextOutsideTheRectangleIsClipped) {
    HFONT font = MakeFont(u"", 14);
    // The rectangle is 30 x 10, while 14 points ask for characters 19 pixels high, so the text is
    // cut horizontally and vertically.
    const RECT rect{30, 20, 60, 30};  // narrower and lower than the text
    auto surface = Draw(u"Clipped text\r\nsecond line", rect, DT_CENTER, font);
    int inside = 0;
    ForEachPixel(*surface, [&](int x, int y, uint16_t& p) {
        const bool in = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
        if (!in) {
            EXPECT_EQ(p, kBlank) << x << "," << y;
        }
        inside += in && p != kBlank;
    });
    // Without this, drawing nothing at all would also pass the clipping check.
    EXPECT_GT(inside, 0);
    DeleteObject(font);
}

// The glyph bitmap of one character, as a set of inked pixels.
std::set<std::pair<int, int>> InkOf(std::unique_ptr<DisplaySurface>& surface) {
    std::set<std::pair<int, int>> ink;
    ForEachPixel(*surface, [&](int x, int y, uint16_t& p) {
        // Only ink counts, so two characters with equal cells still differ by shape. Both are
        // drawn at the same origin, which makes their positions comparable.
        if (p == kText) ink.insert({x, y});
    });
    return ink;
}

TEST_F(TextTest, ChineseCharactersAreDrawnWhateverTheFace) {
    // A face with CJK glyphs, a Latin-only face (falls back), an unknown face and the
    // default face all show real, distinct glyphs for the two characters.
    for (const char16_t* face : {u"WenQuanYi Zen Hei", u"DejaVu Sans", u"No Such Face", u""}) {
        SCOPED_TRACE(testing::Message() << (face[0] ? "named face" : "default face"));
        HFONT font = MakeFont(face, 12);
        ASSERT_NE(font, nullptr);
        auto first = Draw(u"状", RECT{0, 0, 40, 40}, 0, font, 40, 40);
        auto second = Draw(u"态", RECT{0, 0, 40, 40}, 0, font, 40, 40);
        const auto a = InkOf(first), b = InkOf(second);
        // A plain count of inked pixels rules out an empty or nearly empty glyph.
        EXPECT_GT(a.size(), 30u);
        EXPECT_GT(b.size(), 30u);
        EXPECT_NE(a, b);  // not the same missing-glyph box twice
        DeleteObject(font);
    }
}

TEST_F(TextTest, OverlongFaceNameIsCutAndDefaultFontDraws) {
    LOGFONTW lf{};
    lf.lfHeight = -16;
    // Fills all elements, so reading the name up to a terminator would run past the array.
    for (char16_t& c : lf.lfFaceName) c = u'x';  // no terminator
    HFONT font = CreateFontIndirectW(&lf);
    ASSERT_NE(font, nullptr);
    DeleteObject(font);
    // Absurd heights are held to a size that can be drawn.
    for (LONG height : {INT32_MIN, INT32_MAX}) {
        // INT32_MIN is the hard case, as its negation does not fit in 32 bits. The unterminated
        // name stays in place for these calls too.
        lf.lfHeight = height;
        font = CreateFontIndirectW(&lf);
        EXPECT_NE(font, nullptr) << height;
        DeleteObject(font);
    }
    // A fresh context draws with the default font.
    auto surface = MakeSurface(*dd_, 60, 30);
    Paint(*surface, [](int, int) { return kBlank; });
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    RECT r{0, 0, 60, 30};
    EXPECT_GT(DrawTextW(dc, u"播放", -1, &r, 0), 0);
    surface->ReleaseDC(dc);
    int black = 0;
    // The surface was filled with kBlank, which is not 0, so only ink is counted here.
    ForEachPixel(*surface, [&](int, int, uint16_t& p) { black += p == 0; });
    EXPECT_GT(black, 10);  // default text colour is black on the white cell
}

}  // namespace
