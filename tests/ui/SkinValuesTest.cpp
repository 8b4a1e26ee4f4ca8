// The skin's value formats and the name hash.
#include <gtest/gtest.h>

#include <string>

#include "Lattice2.h"
#include "platform/gdi/Display.h"
#include "ui/shell/SkinValues.h"

namespace {

struct RectCase {
    std::u16string text;
    RECT expected;
};

TEST(SkinValues, RectanglesRepeatFromTheStartWhenFieldsRunOut) {
    // Missing fields restart from the first, but an empty field counts as 0. So "1,2," has three
    // fields, 1, 2 and 0, and only bottom wraps round to 1. Trailing junk after digits is ignored,
    // a field without leading digits is 0, and values too large for 32 bits stop at the limits.
    const RectCase cases[] = {
        {u"", {0, 0, 0, 0}},
        {u"1,2,3,4", {1, 2, 3, 4}},
        {u"10,20", {10, 20, 10, 20}},
        {u"5", {5, 5, 5, 5}},
        {u"1, 2,  3,\t4", {1, 2, 3, 4}},
        {u"1,,3,4", {1, 0, 3, 4}},
        {u"1,2,", {1, 2, 0, 1}},
        {u"-7,+8,x9,4junk", {-7, 8, 0, 4}},
        {u"1,2,3,4,5,6", {1, 2, 3, 4}},
        {u"99999999999,-99999999999", {2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const RECT r = ParseRect(c.text);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    // The repeat starts at the index, not at left: after 3, 10 and 20 are used up, right takes 3
    // and bottom 10.
    const ImageRef ref = ParseImageRef(u"3,10,20");
    EXPECT_EQ(ref.index, 3);
    EXPECT_EQ(ref.left, 10);
    EXPECT_EQ(ref.top, 20);
    EXPECT_EQ(ref.right, 3);
    EXPECT_EQ(ref.bottom, 10);
}

TEST(SkinValues, ColoursNeedExactlyANumberSignAndSixHexDigits) {
    // COLORREF holds red in the low byte, so #123456 becomes 0x563412. Rejected text gives 0, the
    // same value as black.
    const std::pair<std::u16string, COLORREF> cases[] = {
        {u"#FF00FF", 0xFF00FF}, {u"#ff00ff", 0xFF00FF}, {u"#123456", 0x563412},
        {u"#A0b1C2", 0xC2B1A0}, {u"FF00FF", 0},         {u"#FF00FF00", 0},
        {u"#FF00F", 0},         {u"#FF00FG", 0},        {u"", 0},
        {u" #FF00FF", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseColor(text), expected) << std::string(text.begin(), text.end());
    }
    EXPECT_EQ(Rgb565FromColorRef(ParseColor(u"#FF00FF")), 0xF81F);
}

TEST(SkinValues, IntegersAlignmentAndExtents) {
    EXPECT_EQ(ParseSkinInt(u"  42px"), 42);
    EXPECT_EQ(ParseSkinInt(u"-3"), -3);
    EXPECT_EQ(ParseSkinInt(u"abc"), 0);
    EXPECT_EQ(ParseSkinInt(u""), 0);
    EXPECT_EQ(ParseTextAlign(u"Center", u"Middle"), TextAlign::Center | TextAlign::Middle);
    EXPECT_EQ(ParseTextAlign(u"Right", u"Bottom"), TextAlign::Right | TextAlign::Bottom);
    // Alignment names are case-sensitive; unknown ones add no flags.
    EXPECT_EQ(ParseTextAlign(u"center", u"middle"), 0u);
    // The true difference, 4294967295, does not fit an int and is clamped; a reversed pair gives 0
    // instead of -5.
    EXPECT_EQ(ClampedExtent(-2147483647 - 1, 2147483647), 2147483647);
    EXPECT_EQ(ClampedExtent(10, 5), 0);
}

TEST(NameHash, GivesFixedValuesAndNeverSetsTheTopBit) {
    // Literal values catch a change of algorithm that comparing two computed hashes would miss.
    EXPECT_EQ(NameHash(u"Play"), 181713496u);
    EXPECT_EQ(NameHash(u"Pause"), 157761382u);
    EXPECT_EQ(NameHash(u""), 0u);
    // Long names wrap in 32 bits and never set bit 31.
    EXPECT_EQ(NameHash(u"AVeryLongControlNameIndeed") & 0x80000000u, 0u);
}

}  // namespace
