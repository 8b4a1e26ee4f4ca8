// References, escaping, character-set names and report entries.
#include <gtest/gtest.h>

#include <string>

#include "XmlTestSupport.h"
#include "ui/xml/XmlCharsets.h"
#include "ui/xml/XmlEntities.h"
#include "ui/xml/XmlReport.h"

namespace {

std::u16string Decode(const std::u16string& s) {
    return xml::DecodeReferences(s.data(), s.size());
}

TEST(XmlReferences, DecodeTable) {
    // A name in the wrong case can still match: &ALPHA; gives the capital letter and &RARR; the
    // double arrow of &rArr;. At most 9 characters may stand between "&" and ";". A reference that
    // cannot be decoded stays as written, and reading goes on behind its "&", so "&&lt;" gives
    // "&<".
    struct Case {
        const char16_t* in;
        std::u16string out;
    } cases[] = {
        {u"&lt;&amp;&gt;&quot;&apos;", u"<&>\"'"},
        {u"&#65;&#x41;&#X41;", u"AAA"},
        {u"&eacute;&Eacute;&EACUTE;&AMP;", u"\u00E9\u00C9\u00C9&"},
        {u"&alpha;&Alpha;&ALPHA;&rarr;&rArr;&RARR;", u"\u03B1\u0391\u0391\u2192\u21D2\u21D2"},
        {u"&nbsp;&yuml;&Yuml;&euro;&thetasym;&diams;&fnof;", u"\u00A0\u00FF\u0178\u20AC\u03D1\u2666\u0192"},
        {u"&#x1F600;", u"\U0001F600"},
        {u"&#128512;", u"\U0001F600"},
        {u"&#65abc;", u"A"},  // the leading digits count
        {u"a & b", u"a & b"},
        {u"&;", u"&;"},
        {u"&bogus;", u"&bogus;"},
        {u"&#;&#x;&#0;&#xZ;", u"&#;&#x;&#0;&#xZ;"},
        {u"&abcdefghij;", u"&abcdefghij;"},                    // a name longer than 9 characters
        {u"&#00000065;", u"A"},                                // 9 characters still read
        {u"&lt", u"&lt"},                                      // no semicolon within the value
        {u"&l\u00E9t;", u"&l\u00E9t;"},                        // not ASCII
        {u"&#x110000;&#99999999;", u"&#x110000;&#99999999;"},  // past the last code point
        {u"&&lt;", u"&<"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(U8(Decode(c.in)), U8(c.out)) << U8(c.in);
    // Only the characters of the value are read: the semicolon just beyond does not count.
    std::u16string value = u"&amp;";
    EXPECT_EQ(xml::DecodeReferences(value.data(), 4), u"&amp");
}

TEST(XmlReferences, EveryHtmlNameIsInTheTable) {
    // Names are passed without "&" and ";", and case separates pairs such as dagger, 8224, and
    // Dagger, 8225.
    struct Case {
        const char16_t* name;
        char32_t code;
    } cases[] = {
        {u"nbsp", 160},    {u"iquest", 191}, {u"Agrave", 192},   {u"times", 215},   {u"szlig", 223},
        {u"divide", 247},  {u"yuml", 255},   {u"Omicron", 927},  {u"sigmaf", 962},  {u"piv", 982},
        {u"bull", 8226},   {u"image", 8465}, {u"alefsym", 8501}, {u"crarr", 8629},  {u"forall", 8704},
        {u"there4", 8756}, {u"sdot", 8901},  {u"rang", 9002},    {u"loz", 9674},    {u"OElig", 338},
        {u"circ", 710},    {u"zwnj", 8204},  {u"Dagger", 8225},  {u"dagger", 8224}, {u"rsaquo", 8250},
        {u"apos", 39},     {u"quot", 34},    {u"ETH", 208},      {u"eth", 240},     {u"THORN", 222},
    };
    for (const Case& c : cases) EXPECT_EQ(xml::LookUpEntity(c.name), c.code) << U8(c.name);
}

// The second argument decides about the two quote characters alone; "<", "&" and ">" are escaped
// with either value.
TEST(XmlReferences, EscapeTable) {
    EXPECT_EQ(xml::EscapeText(u"a<b&c>d'e\"f", true), u"a&lt;b&amp;c&gt;d&apos;e&quot;f");
    EXPECT_EQ(xml::EscapeText(u"a<b&c>d'e\"f", false), u"a&lt;b&amp;c&gt;d'e\"f");
    EXPECT_EQ(xml::EscapeText(u"", true), u"");
}

TEST(XmlCharsets, CodePageTable) {
    // An unknown name gives -1 and an empty one 0. Case is ignored, except that a capital "UTF-32"
    // at the start gives 65005 whatever follows, even 200 more characters, while "utf-32" and
    // "Utf-32" give 12000. Blanks are not trimmed: "utf-8 " is unknown, whereas "cp1256 " is known
    // with its blank.
    struct Case {
        std::u16string name;
        int32_t codePage;
    } cases[] = {
        {u"UTF-8", 65001},
        {u"utf-8", 65001},
        {u"utf8", 65001},
        {u"UtF8", 65001},
        {u"UTF-32", 65005},
        {u"UTF-32BE", 65005},
        {u"utf-32", 12000},
        {u"Utf-32", 12000},
        {u"utf-32be", 12001},
        {u"", 0},
        {u" utf-8", -1},
        {u"utf-8 ", -1},
        {u"gb2312", 936},
        {u"GB2312", 936},
        {u"gbk", 936},
        {u"iso-8859-1", 28591},
        {u"ISO-8859-1", 28591},
        {u"latin1", 28591},
        {u"big5", 950},
        {u"shift_jis", 932},
        {u"cp1256 ", 1256},
        {u"cp1256", 1256},
        {u"us-ascii", 20127},
        {u"iso_646.irv:1991", 20127},
        {u"_iso-2022-jp$sio", 50222},
        {u"pc-multilingual-850+euro", 858},
        {u"x-mac-ce", 10029},
        {u"extended_unix_code_packed_format_for_japanese", 20932},
        {u"koi8-r", 20866},
        {u"windows-1252", 1252},
        {u"euc-kr", 51949},
        {u"gb18030", 54936},
        {u"utf-16", 1200},
        {u"unicodefffe", 1201},
        {u"csunicode11utf7", 65000},
        {u"iso-8859-8-i", 38598},
        {u"tis-620", 874},
        {u"no-such-set", -1},
        {u"utf-9", -1},
        {std::u16string(100, u'a'), -1},
        {u"UTF-32" + std::u16string(200, u'x'), 65005},
    };
    for (const Case& c : cases) EXPECT_EQ(xml::CodePageOfCharsetName(c.name), c.codePage) << U8(c.name);
}

TEST(XmlReport, EntriesAreEscapedAndLimited) {
    std::u16string report;
    xml::AddReportEntry(report, u"bom");
    // Values are escaped so that a quote inside one cannot end it early; numbers are written in
    // decimal.
    xml::AddReportEntry(report, u"read", {{u"encoding", u"a\"b'<&>"}, {u"length", 12}});
    EXPECT_EQ(report, u"<bom/><read encoding=\"a&quot;b&apos;&lt;&amp;&gt;\" length=\"12\"/>");

    // An attribute that is already there gets the new value in its old place, while extra is new
    // and goes to the end. An update never creates the entry: "missing" leaves the report as it
    // was.
    xml::UpdateReportEntry(report, u"read", {u"encoding", u"UTF-8"});
    xml::UpdateReportEntry(report, u"read", {u"extra", -3});
    xml::UpdateReportEntry(report, u"missing", {u"x", u"y"});
    xml::UpdateReportEntry(report, u"bo", {u"x", u"y"});  // a prefix of a word is not the word
    EXPECT_EQ(report, u"<bom/><read encoding=\"UTF-8\" length=\"12\" extra=\"-3\"/>");
    // The bom entry has no attributes yet, so the new one goes in before its "/>".
    xml::UpdateReportEntry(report, u"bom", {u"x", u"1"});
    EXPECT_EQ(report, u"<bom x=\"1\"/><read encoding=\"UTF-8\" length=\"12\" extra=\"-3\"/>");

    // 999 is just under the limit, so the 4 characters of "<a/>" are still added whole.
    std::u16string full(999, u'.');
    xml::AddReportEntry(full, u"a");
    EXPECT_EQ(full.size(), 1003u) << "added while under 1000 characters";
    xml::AddReportEntry(full, u"b");
    // Updates are dropped at the limit as well, even though an entry named a is there.
    xml::UpdateReportEntry(full, u"a", {u"x", u"y"});
    EXPECT_EQ(full.size(), 1003u) << "dropped once full";

    std::u16string merged(990, u'.');
    // The text is taken over entry by entry under the same limit: 990 plus the 12 characters of
    // the first entry make 1002, so the other two are left out.
    xml::AppendReportEntries(merged, u"<one x=\"1\"/><two/><three/>");
    EXPECT_EQ(merged.substr(990), u"<one x=\"1\"/>");
}

}  // namespace
