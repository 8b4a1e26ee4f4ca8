// Parsing: the records built, recovery from malformed input and its report entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "XmlTestSupport.h"
#include "ui/xml/ElementIndex.h"
#include "ui/xml/XmlDocument.h"
#include "ui/xml/XmlParser.h"

namespace {

struct Parsed {
    // Parses its own copy of the text, so the offsets in the records can be compared with it after
    // the argument is gone. The parse runs in the constructor body, when the index, count and
    // report declared below are already initialized.
    explicit Parsed(const std::u16string& t) : text(t) {
        result = xml::ParseDocument(text, index, count, report);
    }
    // Records are numbered in document order: 0 is the document itself, 1 the first element.
    const xml::ElementRecord& operator[](int p) const { return index[p]; }
    std::u16string text;
    xml::ElementIndex index;
    int32_t count = 0;
    std::u16string report;
    bool result = false;
};

TEST(XmlParser, ReportsAndResultsOfMalformedInput) {
    // In the report, offset is where the tag concerned begins. offset2 tells where an open element
    // was given up: one past the "<" of the end tag that closed it, or the text length if the text
    // ran out. In "<a><b></a>" the end tag begins at 6, which gives 7; "<a><b>" has 6 units and
    // gives 6.
    struct Case {
        const char16_t* text;
        bool result;
        const char16_t* report;
    } cases[] = {
        {u"<a/>", true, u""},
        {u"<a />", true, u""},
        {u"<a x=\"1\"/>", true, u""},
        {u"<a x='1'/>", true, u""},
        {u"<a x=\"1>2\"></a>", true, u""},
        // After "= =" the quote opens a value, so the tag ends after "/>" ...
        {u"<a x= =\"1>2\"/></a>", false, u"<lone_end_tag tagname=\"a\" offset=\"14\"/>"},
        // ... after "==" it is part of an unquoted value, so the first ">" ends the tag.
        {u"<a x==\"1>2\"/></a>", true, u""},
        {u"<?xml version=\"1.0\"?>\n<!-- c -->\n<a><![CDATA[<b>]]><?p x?>t&amp;</a>\n", true, u""},
        {u"<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ATTLIST a x CDATA \"v>\"><!-- > --><!ENTITY e 'it\">'>]><a/>",
         true, u""},
        {u"", false, u""},
        {u"  \n ", false, u"<no_root_element/>"},
        {u"just text", false, u"<no_root_element/>"},
        {u"<a><b></a>", false, u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>"},
        {u"<a></b></a>", false, u"<lone_end_tag tagname=\"b\" offset=\"3\"/>"},
        {u"</x><a/>", false, u"<lone_end_tag tagname=\"x\" offset=\"0\"/>"},
        {u"<a/><b/>", false, u"<root_has_sibling/>"},
        {u"<a x=1/>", false, u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>"},
        {u"<a><b>", false,
         u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"6\"/>"
         u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"6\"/>"
         u"<root_has_sibling/>"},  // b moved up beside a
        {u"<a><1></a>", false, u"<first_tag_syntax offset=\"3\"/>"},
        {u"<a><<b/></a>", false, u"<first_tag_syntax offset=\"3\"/>"},
        {u"<a/><1 x", false,
         u"<first_tag_syntax offset=\"4\"/><unterminated_tag_syntax type=\"tag\" offset=\"4\"/>"},
        {u"<a/><", false, u"<unterminated_tag_syntax type=\"tag\" offset=\"4\"/>"},
        {u"<a><!x></a>", false, u"<exclamation_tag_syntax offset=\"3\"/>"},
        {u"<a><!-x></a>", false, u"<comment_tag_syntax offset=\"3\"/>"},
        {u"<a><![x></a>", false, u"<cdata_section_syntax offset=\"3\"/>"},
        {u"<!DOCTYPE a [<!X>]><a/>", false, u"<doctype_tag_syntax offset=\"0\"/>"},
        {u"<a/><!-- x", false, u"<unterminated_tag_syntax type=\"comment\" offset=\"4\"/>"},
        {u"<a/><![CDATA[x", false, u"<unterminated_tag_syntax type=\"cdata_section\" offset=\"4\"/>"},
        {u"<a/><?p", false, u"<unterminated_tag_syntax type=\"processing_instruction\" offset=\"4\"/>"},
        {u"<a/><b x=\"", false, u"<unterminated_tag_syntax type=\"start_tag\" offset=\"4\"/>"},
        {u"<!DOCTYPE a [<!ENTITY e \"", false,
         u"<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/><no_root_element/>"},
        {u"<a></a", false,
         u"<unterminated_tag_syntax type=\"end_tag\" offset=\"3\"/>"
         u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"6\"/>"},
        {u"<a t='<&>\"'><b></a>", false, u"<unended_start_tag tagname=\"b\" offset=\"12\" offset2=\"16\"/>"},
        {u"<a><b&c></a>", false, u"<unended_start_tag tagname=\"b&amp;c\" offset=\"3\" offset2=\"9\"/>"},
        {u"<a><b x='<'></c></a>", false,
         u"<lone_end_tag tagname=\"c\" offset=\"12\"/><unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"17\"/>"},
    };
    for (const Case& c : cases) {
        Parsed p(c.text);
        EXPECT_EQ(p.result, c.result) << U8(c.text);
        EXPECT_EQ(U8(p.report), U8(c.report)) << U8(c.text);
        EXPECT_EQ(CheckIndexInvariants(p.index, p.count), "") << U8(c.text);
        EXPECT_EQ(p[0].length, static_cast<int32_t>(p.text.size()));
        // The two root entries make the result false but do not set the bit on record 0:
        // "<a/><b/>" fails with the bit clear. They are cut out first, and whatever remains tells
        // whether the bit must be set.
        std::u16string problems = p.report;
        for (const char16_t* rootEntry : {u"<root_has_sibling/>", u"<no_root_element/>"})
            if (size_t at = problems.find(rootEntry); at != std::u16string::npos)
                problems.erase(at, std::u16string_view(rootEntry).size());
        EXPECT_EQ((p[0].flags & xml::kNotWellFormedBit) != 0, !problems.empty()) << U8(c.text);
        // The document answers the same way.
        CXmlDocument doc;
        EXPECT_EQ(doc.SetDocText(c.text), c.result) << U8(c.text);
        EXPECT_EQ(doc.GetResultReport(), p.report) << U8(c.text);
    }
}

// The "</a>" arrives while b is open. It does not match b, so b is closed as unended and gives c
// and d to a, which the tag then closes. The list under a becomes b, c, d, which are records 2, 3
// and 4.
TEST(XmlParser, UnendedElementGivesItsChildrenToItsParent) {
    Parsed p(u"<a><b><c/><d></d></a>");
    ASSERT_EQ(p.count, 5);  // document, a, b, c, d
    EXPECT_FALSE(p.result);
    EXPECT_EQ(CheckIndexInvariants(p.index, p.count), "");
    const xml::ElementRecord &a = p[1], &b = p[2], &c = p[3], &d = p[4];
    EXPECT_EQ(a.length, static_cast<int32_t>(p.text.size()));
    EXPECT_EQ(xml::EndTagLength(a), 4u);
    EXPECT_EQ(b.length, 3) << "an unended element spans its start tag";
    EXPECT_EQ(xml::StartTagLength(b), 3u);
    EXPECT_EQ(xml::EndTagLength(b), 0u);
    EXPECT_TRUE(b.flags & xml::kUnendedBit);
    // 0 stands for no child, which is unambiguous because record 0 is the document and is nobody's
    // child.
    EXPECT_EQ(b.firstChild, 0);
    EXPECT_EQ(a.firstChild, 2);
    EXPECT_EQ(b.next, 3);
    EXPECT_EQ(c.parent, 1);
    EXPECT_EQ(d.parent, 1);
    EXPECT_EQ(b.previous, 4) << "the first child names the last one";
    EXPECT_EQ(d.length, 7);
    // The "</a>" starts at 17, hence 18 for offset2.
    EXPECT_EQ(p.report, u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"18\"/>");

    CXmlDocument doc;
    doc.SetDocText(p.text.c_str());
    ASSERT_TRUE(doc.FindElement(u"a"));
    ASSERT_TRUE(doc.EnterElement());
    // The flattened list follows the order of the start tags, so b comes before the elements that
    // were inside it.
    const char16_t* order[] = {u"b", u"c", u"d"};
    for (const char16_t* name : order) {
        ASSERT_TRUE(doc.FindElement(nullptr));
        EXPECT_EQ(doc.GetElementName(), name);
    }
    EXPECT_FALSE(doc.FindElement(nullptr));
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetElementName(), u"a");
}

TEST(XmlParser, ProblemMarksFollowTheRecovery) {
    // The error inside b marks b; closing b as unended hands the mark to a.
    Parsed p(u"<r><a><b><1></a><c></r>");
    EXPECT_EQ(CheckIndexInvariants(p.index, p.count), "");
    ASSERT_EQ(p.count, 5);
    EXPECT_TRUE(p[0].flags & xml::kNotWellFormedBit);
    EXPECT_TRUE(p[2].flags & xml::kProblemBit);
    EXPECT_FALSE(p[3].flags & xml::kProblemBit);
    // Record 1 is r. Its child c is unended too but had no mark to hand over, so r stays unmarked:
    // an unended child alone does not mark its parent.
    EXPECT_FALSE(p[1].flags & xml::kProblemBit);
    EXPECT_TRUE(p[4].flags & xml::kUnendedBit);
    // A stray end tag at the top level marks the document record.
    Parsed top(u"</x><a/>");
    EXPECT_TRUE(top[0].flags & xml::kProblemBit);
}

TEST(XmlParser, DeeplyNestedUnendedElementsBecomeSiblings) {
    // Each unended element hands all its children to its parent; 100000 of them must not
    // take quadratic time.
    constexpr int kDepth = 100000;
    std::u16string text = u"<r>";
    for (int i = 0; i < kDepth; ++i) text += u"<p>";
    text += u"</r>";
    // Handing the children over one by one would take 0 + 1 + ... + 99999 moves, about five
    // billion. All the p elements must end up directly under r.
    Parsed p(text);
    ASSERT_EQ(p.count, kDepth + 2);
    EXPECT_EQ(CheckIndexInvariants(p.index, p.count), "");
    CXmlDocument doc;
    doc.SetDocText(text.c_str());
    ASSERT_TRUE(doc.FindElement(u"r"));
    ASSERT_TRUE(doc.EnterElement());
    int siblings = 0;
    while (doc.FindElement(u"p")) ++siblings;
    EXPECT_EQ(siblings, kDepth);
}

// An index page holds 65536 records, so the 200202 records made here reach into a fourth page, and
// links and lookups must work across the page borders.
TEST(XmlParser, DocumentsBeyondOneIndexPage) {
    constexpr int kElements = 200000;
    std::u16string text = u"<list>";
    for (int i = 0; i < kElements; ++i) {
        text += u"<item n=\"";
        text += WideFromInt(i);
        // Items 0, 1000 and so on up to 199000 get a child, 200 in all.
        text += (i % 1000 == 0) ? u"\"><sub/></item>" : u"\"/>";
    }
    text += u"</list>";
    Parsed p(text);
    EXPECT_TRUE(p.result);
    ASSERT_EQ(p.count, 1 + 1 + kElements + kElements / 1000);
    // The index may hold spare records past the last one used.
    EXPECT_GE(p.index.Size(), p.count);
    EXPECT_EQ(CheckIndexInvariants(p.index, p.count), "");

    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(text.c_str()));
    ASSERT_TRUE(doc.FindElement(u"list"));
    ASSERT_TRUE(doc.EnterElement());
    int items = 0, subs = 0;
    while (doc.FindElement(u"item")) {
        // The counter doubles as the n expected next, so a skipped or repeated item fails here at
        // once.
        ASSERT_EQ(doc.GetAttribute(u"n"), WideFromInt(items));
        // Entering and leaving must not disturb the walk, also for the 999 of 1000 items without a
        // child.
        ASSERT_TRUE(doc.EnterElement());
        if (doc.FindElement(u"sub")) ++subs;
        ASSERT_TRUE(doc.LeaveElement());
        ++items;
    }
    EXPECT_EQ(items, kElements);
    EXPECT_EQ(subs, kElements / 1000);
}

// One call grows at most to the end of the page after the one being filled, with 65536 records to
// a page. From 100 records, a request for 300000 stops at 2 * 65536 = 131072; from 200000, in the
// fourth page, one for 1000000 stops at 5 * 65536 = 327680. A caller that needs more has to look
// at Size and call again.
TEST(XmlElementIndex, GrowsOnePageAtATimeAndKeepsRecords) {
    xml::ElementIndex index;
    EXPECT_EQ(index.Size(), 0);
    index.Grow(8);
    EXPECT_EQ(index.Size(), 8);
    for (int i = 0; i < 8; ++i) index[i].start = i;
    struct Step {
        int32_t request;
        int32_t size;
    } steps[] = {
        {4, 8},            // never shrinks
        {100, 100},        // within the first page
        {300000, 131072},  // stops at the end of the next page
        {131073, 131073},  // one record on a third page
        {150000, 150000},  // the third page grows in place
        {200000, 200000},  // a fourth page
        {1000000, 327680},
    };
    for (const Step& s : steps) {
        index.Grow(s.request);
        EXPECT_EQ(index.Size(), s.size) << s.request;
        // Writing the last record shows that the reported size is backed by memory. The first step
        // writes 7 into record 7, which already holds it, so the two loops below agree.
        index[s.size - 1].start = s.size - 1;
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(index[i].start, i);
    for (const Step& s : steps) EXPECT_EQ(index[s.size - 1].start, s.size - 1);
    index.Release();
    EXPECT_EQ(index.Size(), 0);
    index.Grow(70000);  // from nothing straight into the second page
    index[0].start = 1;
    index[69999].start = 2;
    EXPECT_EQ(index.Size(), 70000);
    EXPECT_EQ(index[0].start + index[69999].start, 3);
}

TEST(XmlParser, TagLengthsTooLongForTheirBitsSaturate) {
    // 22 bits hold a start tag of up to 4194303 units, 10 bits an end tag of up to 1023;
    // longer ones must not spill into the other field.
    std::u16string text =
        u"<a x=\"" + std::u16string(0x400000, u'y') + u"\"></a" + std::u16string(2000, u' ') + u">";
    // The start tag has 6 + 4194304 + 2 = 4194312 units and the end tag 3 + 2000 + 1 = 2004, so
    // both are past their limits.
    Parsed p(text);
    ASSERT_EQ(p.count, 2);
    EXPECT_TRUE(p.result);
    EXPECT_EQ(xml::StartTagLength(p[1]), xml::kStartTagLengthMask);
    EXPECT_EQ(xml::EndTagLength(p[1]), xml::kEndTagLengthMax);
    EXPECT_EQ(p[1].length, static_cast<int32_t>(text.size())) << "the whole length has a word of its own";
    Parsed shortTags(u"<a></a  >");
    EXPECT_EQ(xml::StartTagLength(shortTags[1]), 3u);
    // The spaces before the ">" count, so "</a  >" has 6 units.
    EXPECT_EQ(xml::EndTagLength(shortTags[1]), 6u);
}

// One entry here takes a little over 40 characters, so 500 of them would need some 20000. An entry
// is added while the report is under 1000, so the last one can run past that by no more than its
// own length.
TEST(XmlParser, ReportStopsNearAThousandCharacters) {
    std::u16string text = u"<a>";
    for (int i = 0; i < 500; ++i) text += u"</nope>";
    text += u"</a>";
    Parsed p(text);
    EXPECT_FALSE(p.result);
    EXPECT_GE(p.report.size(), 1000u);
    EXPECT_LT(p.report.size(), 1100u);
    EXPECT_EQ(p.report.substr(p.report.size() - 2), u"/>") << "only whole entries";
}

// End tags that match no open element, met on a deep stack.
TEST(XmlParser, StrayEndTagsOnADeepStackKeepTheRecovery) {
    std::u16string text = u"<r>";
    for (int i = 0; i < 20; ++i) text += u"<x[1]>";
    const size_t strayAt = text.size();
    text += u"</q>";                               // nothing open is called q
    text += u"</x[>";                              // "x[1]" goes on with "1" after "x[": no match
    for (int i = 0; i < 19; ++i) text += u"</x>";  // a prefix ending before "[" matches
    text += u"</x[1]></r>";
    Parsed p(text);
    EXPECT_FALSE(p.result);
    // The "</x[>" follows the four units of "</q>", hence strayAt + 4.
    EXPECT_EQ(U8(p.report), "<lone_end_tag tagname=\"q\" offset=\"" + std::to_string(strayAt) +
                                "\"/><lone_end_tag tagname=\"x[\" offset=\"" + std::to_string(strayAt + 4) +
                                "\"/>");
    ASSERT_EQ(p.count, 22);
    EXPECT_EQ(CheckIndexInvariants(p.index, p.count), "");
    // A stray tag must not close anything, so the elements still form one chain in which the
    // parent is the record just before.
    for (int e = 1; e < p.count; ++e) {
        EXPECT_FALSE(p[e].flags & xml::kUnendedBit) << e;
        EXPECT_EQ(p[e].parent, e - 1) << e;
    }
    EXPECT_EQ(p[1].length, static_cast<int32_t>(text.size()));
    EXPECT_TRUE(p[21].flags & xml::kProblemBit) << "the innermost element when the stray tags came";
}

// Many start tags followed by as many end tags of another name: the time per tag must not
// grow with the number of open elements.
TEST(XmlParser, StrayEndTagsTakeLinearTime) {
    // The time covers copying the text and parsing it, including the recovery of the n elements
    // still open at the end; p is destroyed after the clock has been read.
    auto secondsFor = [](int n) {
        std::u16string text;
        for (int i = 0; i < n; ++i) text += u"<a>";
        for (int i = 0; i < n; ++i) text += u"</b>";
        double best = 1e9;
        // The shortest of three rounds counts, since other work on the machine can only lengthen a
        // run.
        for (int round = 0; round < 3; ++round) {
            auto start = std::chrono::steady_clock::now();
            Parsed p(text);
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // End tags make no records, so there are n elements and the document.
            EXPECT_EQ(p.count, n + 1);
            EXPECT_NE(p.report.find(u"<lone_end_tag tagname=\"b\" offset=\""), std::u16string::npos);
            best = std::min(best, took.count());
        }
        return best;
    };
    const double small = secondsFor(20000);
    const double large = secondsFor(80000);
    // Four times the tags: about four times the time when linear, sixteen when quadratic.
    EXPECT_LT(large / small, 8.0) << small << " s against " << large << " s";
}

}  // namespace
