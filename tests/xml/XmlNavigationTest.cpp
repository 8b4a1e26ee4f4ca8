// Walking a document and reading attributes.
#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "ui/xml/XmlDocument.h"

namespace {

// The order matters to the tests: "Images" stands between the two Image elements, where a prefix
// match would stop on it, Group holds two Buttons, and Label comes last and is empty.
constexpr const char16_t* kSkin =
    u"<skin>"
    u"<Image id=\"1\"/><Images id=\"i\"/><Image id=\"2\"/>"
    u"<Group id=\"g\"><Button id=\"b1\"/><Button id=\"b2\"/></Group>"
    u"<Label id=\"l\"/>"
    u"</skin>";

// A find looks among the siblings after the current element and moves there when it succeeds. The
// walk goes to skin, then inside it to Image 1, Image 2, Group and Label; the failed calls in
// between leave the position alone.
TEST(XmlNavigation, FindStepsThroughSiblingsByName) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(kSkin));
    EXPECT_FALSE(doc.EnterElement()) << "no current element yet";
    EXPECT_FALSE(doc.LeaveElement()) << "already at the top level";
    ASSERT_TRUE(doc.FindElement(u"skin"));
    EXPECT_FALSE(doc.FindElement(u"skin")) << "only one top-level element";
    EXPECT_EQ(doc.GetElementName(), u"skin") << "a failed find keeps the position";
    // Entering sets the position before the first child, so the name is empty until a find
    // succeeds.
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetElementName(), u"");
    ASSERT_TRUE(doc.FindElement(u"Image"));
    EXPECT_EQ(doc.GetAttribute(u"id"), u"1");
    ASSERT_TRUE(doc.FindElement(u"Image")) << "the next one, skipping Images";
    EXPECT_EQ(doc.GetAttribute(u"id"), u"2");
    EXPECT_FALSE(doc.FindElement(u"Image"));
    EXPECT_EQ(doc.GetAttribute(u"id"), u"2") << "a failed find keeps the position";
    // A null name matches an element of any name, and the empty name below does the same, so these
    // two calls step from Image 2 to Group and on to Label.
    ASSERT_TRUE(doc.FindElement(nullptr));
    EXPECT_EQ(doc.GetElementName(), u"Group");
    ASSERT_TRUE(doc.FindElement(u""));
    EXPECT_EQ(doc.GetElementName(), u"Label");
    EXPECT_FALSE(doc.FindElement(nullptr));
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetElementName(), u"skin");
    EXPECT_FALSE(doc.LeaveElement());
}

TEST(XmlNavigation, EnterAfterLeaveReturnsToTheElementInside) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(kSkin));
    ASSERT_TRUE(doc.FindElement(u"skin"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement(u"Group"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement(u"Button"));
    ASSERT_TRUE(doc.FindElement(u"Button"));
    EXPECT_EQ(doc.GetAttribute(u"id"), u"b2");
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetAttribute(u"id"), u"g");
    // The position inside Group survives leaving it: entering again lands on b2, not before b1 as
    // the first entry did.
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetAttribute(u"id"), u"b2") << "back on the element that was current inside";
    ASSERT_TRUE(doc.LeaveElement());
    ASSERT_TRUE(doc.FindElement(u"Label")) << "the walk goes on after the group";
    ASSERT_TRUE(doc.EnterElement()) << "an element without children can be entered";
    // Label has an inside of its own, which is empty; b2, remembered from Group, must not show up
    // here.
    EXPECT_FALSE(doc.FindElement(nullptr));
    EXPECT_FALSE(doc.EnterElement()) << "no current element inside";
    EXPECT_EQ(doc.GetElementName(), u"");
    EXPECT_EQ(doc.GetAttribute(u"id"), u"");
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetElementName(), u"Label");
}

// A name ends at "[", "]", "/", "=" or a space, so "Image[2]" is read as "Image" and finds id 1;
// the bracket is no index. A "-" belongs to the name and makes it a different one. A name that
// starts with "/" matches nothing, unlike the empty name.
TEST(XmlNavigation, FindComparesNamesUpToTheirEnd) {
    struct Case {
        const char16_t* name;
        const char16_t* found;  // id of the element found first, null: none
    } cases[] = {
        {u"Image", u"1"},    {u"Images", u"i"},    {u"Imag", nullptr},  {u"image", nullptr},
        {u"Image[2]", u"1"}, {u"Image/x", u"1"},   {u"Image=1", u"1"},  {u"Image y", u"1"},
        {u"Images]", u"i"},  {u"Image-", nullptr}, {u"/skin", nullptr}, {u"/Image", nullptr},
    };
    for (const Case& c : cases) {
        // A new document for each case starts the search before the first child; from Image 1, a
        // search for "Image" would give "2".
        CXmlDocument doc;
        ASSERT_TRUE(doc.SetDocText(kSkin));
        ASSERT_TRUE(doc.FindElement(u"skin"));
        ASSERT_TRUE(doc.EnterElement());
        bool found = doc.FindElement(c.name);
        EXPECT_EQ(found, c.found != nullptr) << U8(c.name);
        if (found && c.found) {
            EXPECT_EQ(doc.GetAttribute(u"id"), c.found) << U8(c.name);
        }
    }
}

TEST(XmlNavigation, EmptyOrMissingDocumentsHaveNothingToFind) {
    CXmlDocument doc;
    EXPECT_FALSE(doc.FindElement(nullptr)) << "a new document is empty";
    EXPECT_EQ(doc.GetResultReport(), u"");
    EXPECT_FALSE(doc.SetDocText(u""));
    EXPECT_EQ(doc.GetResultReport(), u"") << "an empty text gets no root entry";
    EXPECT_FALSE(doc.FindElement(nullptr));
    ASSERT_TRUE(doc.SetDocText(u"<a/>"));
    ASSERT_TRUE(doc.FindElement(nullptr));
    // Null text fails, yet still drops the earlier "<a/>": the find below has nothing left to
    // match.
    EXPECT_FALSE(doc.SetDocText(nullptr));
    EXPECT_EQ(doc.GetElementName(), u"") << "a parse resets the position";
    EXPECT_FALSE(doc.FindElement(nullptr));
    EXPECT_FALSE(doc.LoadFile(u"\\nonexistent-folder-c2\\missing.xml"));
    EXPECT_FALSE(doc.FindElement(nullptr));
    EXPECT_FALSE(doc.EnterElement());
}

TEST(XmlAttributes, ValuesAreReadAndDecoded) {
    CXmlDocument doc;
    // The last value has to be quoted: an unquoted one would take in the "/" and leave e unended,
    // and the parse would return false.
    ASSERT_TRUE(
        doc.SetDocText(u"<e Rect=\"1,2\" RectX='3' bare flag=on q=\"a>b\" s='it\"s' u=a/b x = \"spaced\" "
                       u"v=\"&lt;&amp;&gt;&quot;&apos;\" w=\"&bogus; &amp\" n=\"&#65;&#x42;&#X43;\" "
                       u"\"quoted name\"=qn dup=\"first\" dup=\"second\" tab\t=\ttabbed last=\"end\"/>"));
    ASSERT_TRUE(doc.FindElement(u"e"));
    // A bare name has itself as its value, the first of two equal names wins, and a name that is
    // absent, differs in case or is the tag's own gives an empty value.
    struct Case {
        const char16_t* name;
        const char16_t* value;
    } cases[] = {
        {u"Rect", u"1,2"},
        {u"RectX", u"3"},
        {u"Rec", u""},
        {u"bare", u"bare"},
        {u"flag", u"on"},
        {u"q", u"a>b"},
        {u"s", u"it\"s"},
        {u"u", u"a/b"},
        {u"x", u"spaced"},
        {u"v", u"<&>\"'"},
        {u"w", u"&bogus; &amp"},
        {u"n", u"ABC"},
        {u"quoted name", u"qn"},
        {u"dup", u"first"},
        {u"tab", u"tabbed"},
        {u"last", u"end"},
        {u"Rect=", u"1,2"},
        {u"Rect[0]", u"1,2"},
        {u"e", u""},
        {u"missing", u""},
        {u"rect", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(doc.GetAttribute(c.name), c.value) << U8(c.name);
    EXPECT_EQ(doc.GetAttribute(nullptr), u"");
}

TEST(XmlAttributes, UnquotedValuesEndAtWhiteSpaceOrTagEnd) {
    struct Case {
        const char16_t* text;
        const char16_t* value;  // of attribute "a"
    } cases[] = {
        {u"<e a=1>t</e>", u"1"},      {u"<e a=1 b=2/>", u"1"},
        {u"<e a=1/>", u"1/"},  // the "/" belongs to the value
        {u"<e a=\"1\"/>", u"1"},      {u"<e\na\n=\n'1'\n/>", u"1"},
        {u"<e b='a=2' a=3 />", u"3"},  // a name inside a value is not a name
        {u"<e a=\"x>y\"/>", u"x>y"},  {u"<e a=>", u">"},
    };
    for (const Case& c : cases) {
        CXmlDocument doc;
        // The result is not checked, because a value such as "1/" swallows the "/" and leaves e
        // unended, which makes the parse return false; the element can be found all the same.
        doc.SetDocText(c.text);
        ASSERT_TRUE(doc.FindElement(u"e")) << U8(c.text);
        EXPECT_EQ(doc.GetAttribute(u"a"), c.value) << U8(c.text);
    }
}

}  // namespace
