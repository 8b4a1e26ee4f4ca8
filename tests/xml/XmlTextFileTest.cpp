// Loading files: byte order marks, declared encodings, UTF-8 detection, NULs, failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "XmlTestSupport.h"
#include "platform/files/Paths.h"
#include "platform/system/Errors.h"
#include "ui/xml/XmlDocument.h"
#include "ui/xml/XmlTextFile.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it with everything in it afterwards.
// Tests hand raw bytes to Write and pass the returned path to the reader, so a real file stands
// behind every load.
class XmlTextFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes whole.
        folder_ = fs::temp_directory_path() / ("c2-xml-test-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes the bytes to a file and returns its system path.
    std::u16string Write(const std::string& name, const std::string& bytes) {
        fs::path host = folder_ / name;
        // Binary mode keeps line ends and zero bytes as given. The stream is a temporary, so the
        // file is flushed and closed at the end of this statement, before a test opens it.
        std::ofstream(host, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return SystemPathOf(host.string());
    }

    fs::path folder_;
};

// Lays out each unit as two bytes in the chosen order, without a byte order mark: U+4E2D becomes
// 2D 4E, or 4E 2D when bigEndian is set. Callers put the mark in front themselves.
std::string Utf16Bytes(const std::u16string& text, bool bigEndian) {
    std::string out;
    for (char16_t c : text) {
        char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

const std::u16string kWide = u"<a x=\"\u00E9\u4E2D\"/>";  // 11 units

// Each row is loaded twice, through CXmlDocument and through xml::ReadTextFile directly, and both
// must give the same report. The rows cover the ways an encoding is chosen: by the mark, by a
// declaration at the very start, as UTF-8 when the text starts with "<", and otherwise by checking
// whether the bytes pass as UTF-8.
TEST_F(XmlTextFile, EncodingsAndTheirReports) {
    // In a report, read counts what follows the mark, before NULs are dropped: bytes for 8-bit
    // text, units for UTF-16. The converted_to length counts the resulting units, so the GB2312
    // row goes from 36 to 35 because D6 D0 is one character.
    struct Case {
        const char* label;
        // A std::string, because some rows contain zero bytes. The 8-bit NUL row passes its length
        // of 13, and its literal is split before the 2 because \0 followed by 2 would be read as
        // the single octal escape \02.
        std::string bytes;
        std::u16string value;  // of attribute x of the root element a
        const char16_t* report;
        uint32_t flags;
    } cases[] = {
        {"utf-8 with mark", "\xEF\xBB\xBF<a x=\"\xC3\xA9\xE4\xB8\xAD\"/>", u"\u00E9\u4E2D",
         u"<bom/><read encoding=\"UTF-8\" length=\"14\"/><converted_to encoding=\"UTF-16\" length=\"11\"/>",
         0x4},
        {"utf-16le with mark", "\xFF\xFE" + Utf16Bytes(kWide, false), u"\u00E9\u4E2D",
         u"<bom/><read encoding=\"UTF-16LE\" length=\"11\"/>", 0x1},
        {"utf-16be with mark", "\xFE\xFF" + Utf16Bytes(kWide, true), u"\u00E9\u4E2D",
         u"<bom/><read encoding=\"UTF-16BE\" length=\"11\"/><endian_swap/>", 0x80},
        {"utf-16le with a NUL unit",
         "\xFF\xFE" + Utf16Bytes(u"<a x=\"1", false) + std::string(2, '\0') + Utf16Bytes(u"2\"/>", false),
         u"12", u"<bom/><read encoding=\"UTF-16LE\" length=\"12\"/><nulls_removed count=\"1\"/>", 0x1},
        {"no mark, starts with <", "<a x=\"\xC3\xA9\"/>", u"\u00E9",
         u"<read encoding=\"UTF-8\" length=\"11\"/><converted_to encoding=\"UTF-16\" length=\"10\"/>", 0},
        {"leading space, valid utf-8", " <a x=\"\xC3\xA9\"/>", u"\u00E9",
         u"<read encoding=\"UTF-8\" length=\"12\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"11\"/>",
         0},
        {"leading space, not utf-8", " <a x=\"\xE9t\"/>", u"\uFFFDt",
         u"<read encoding=\"\" length=\"12\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"12\"/>",
         0},
        {"declared iso-8859-1", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a x=\"\xE9\"/>", u"\u00E9",
         u"<read encoding=\"iso-8859-1\" length=\"53\"/><converted_to encoding=\"UTF-16\" length=\"53\"/>",
         0},
        {"declared ISO-8859-1, single quotes", "<?xml version='1.0' encoding='ISO-8859-1'?><a x=\"\xE9\"/>",
         u"\u00E9",
         u"<read encoding=\"ISO-8859-1\" length=\"53\"/><converted_to encoding=\"UTF-16\" length=\"53\"/>",
         0},
        {"declared GB2312", "<?XML encoding=\"GB2312\"?><a x=\"\xD6\xD0\"/>", u"\u4E2D",
         u"<read encoding=\"GB2312\" length=\"36\"/><converted_to encoding=\"UTF-16\" length=\"35\"/>", 0},
        {"declaration after white space is not seen",
         " <?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a x=\"\xE9\"/>", u"\uFFFD",
         u"<read encoding=\"\" length=\"54\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"54\"/>",
         0},
        {"nul bytes in 8-bit text",
         std::string("<a x=\"1\0\0"
                     "2\"/>",
                     13),
         u"12",
         u"<read encoding=\"UTF-8\" length=\"13\"/><nulls_removed count=\"2\"/>"
         u"<converted_to encoding=\"UTF-16\" length=\"11\"/>",
         0},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::u16string path = Write("case" + std::to_string(n++) + ".xml", c.bytes);
        CXmlDocument doc;
        EXPECT_TRUE(doc.LoadFile(path.c_str())) << c.label << ": " << U8(doc.GetResultReport());
        EXPECT_EQ(U8(doc.GetResultReport()), U8(c.report)) << c.label;
        // The fatal form ends the whole test here, since the attribute check below needs a current
        // element.
        ASSERT_TRUE(doc.FindElement(u"a")) << c.label;
        EXPECT_EQ(U8(doc.GetAttribute(u"x")), U8(c.value)) << c.label;

        std::u16string text, report;
        // Starts with all three mark bits (0x80, 0x04, 0x01) set, so a row also fails if a stale
        // one is not cleared. For UTF-8 with a mark, 0x187 must become 0x106.
        uint32_t flags = 0x102 | 0x85;  // other bits survive, the mark bits come from the file
        EXPECT_TRUE(xml::ReadTextFile(path.c_str(), text, &report, &flags)) << c.label;
        EXPECT_EQ(flags, 0x102u | c.flags) << c.label;
        EXPECT_NE(text[0], u'\uFEFF') << c.label << ": the mark is not part of the text";
        EXPECT_EQ(report, c.report) << c.label;
    }
}

// The first meta also contains a charset but has no http-equiv, so koi8-r must be passed over for
// gb2312. The body attribute then proves that the choice was used for the conversion: D6 D0 is
// U+4E2D in that set.
TEST_F(XmlTextFile, HtmlMetaCharsetSelectsTheCodePage) {
    std::string html =
        "<!DOCTYPE html>\n<html><head><title>t</title>"
        "<meta name=\"x\" content=\"charset=koi8-r\">"
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=gb2312\">"
        "</head><body x=\"\xD6\xD0\"></body></html>";
    std::u16string path = Write("page.html", html);
    CXmlDocument doc;
    doc.LoadFile(path.c_str());  // meta has no end tag: navigable, not well-formed
    // Position 0 means the report starts with this element; the rest of it is left open.
    EXPECT_EQ(doc.GetResultReport().find(u"<read encoding=\"gb2312\""), 0u) << U8(doc.GetResultReport());
    ASSERT_TRUE(doc.FindElement(u"html"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement(u"body"));
    EXPECT_EQ(doc.GetAttribute(u"x"), u"\u4E2D");
}

// Pins where the search looks and where it gives up. A declaration counts only at the very start,
// and a meta only inside html, before the head closes. The first content-type meta decides even
// when it names no charset, while a refresh meta is passed over. Names match in either case, but
// the value comes back exactly as written.
TEST(XmlSniffer, DeclaredEncodingTable) {
    struct Case {
        const char16_t* text;
        const char16_t* encoding;
    } cases[] = {
        {u"<?xml version=\"1.0\" encoding=\"gb2312\"?><a/>", u"gb2312"},
        {u"<?xml encoding='A&amp;B'?>", u"A&amp;B"},  // as written
        {u"<?xml version=\"1.0\"?><a/>", u""},
        {u"<?xml-stylesheet href=\"x\"?><html><meta http-equiv=\"Content-Type\" content=\"charset=big5\">",
         u"big5"},
        {u" <?xml encoding=\"gb2312\"?>", u""},
        {u"<!-- c --><HTML><HEAD><META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html;CHARSET = euc-kr\">",
         u"euc-kr"},
        {u"<html><head></head><meta http-equiv=\"Content-Type\" content=\"charset=big5\">", u""},
        {u"<body><html><meta http-equiv=\"Content-Type\" content=\"charset=big5\">", u""},
        {u"<html><meta http-equiv=\"Content-Type\" content=\"text/html\"><meta http-equiv=\"Content-Type\" "
         u"content=\"charset=big5\">",
         u""},
        {u"<html><meta http-equiv=\"Content-Type\">", u""},
        {u"<html><meta http-equiv=\"refresh\" content=\"charset=big5\"><meta http-equiv=\"Content-Type\" "
         u"content=\"charset=utf-8\">",
         u"utf-8"},
        {u"<html><1><meta http-equiv=\"Content-Type\" content=\"charset=big5\">", u""},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(xml::SniffDeclaredEncoding(c.text)), U8(c.encoding)) << U8(c.text);
}

TEST(XmlConverter, Utf32AndUtf8Check) {
    // Thirteen bytes hold three whole little-endian code points, 0x41, 0x1F600 and 0x110000, and
    // one left-over byte. They give 1 + 2 + 1 = 4 units, as U+1F600 needs a surrogate pair and the
    // last byte is dropped.
    const unsigned char utf32[] = {'A', 0, 0, 0, 0x00, 0xF6, 0x01, 0x00, 0x00, 0x00, 0x11, 0x00, 'B'};
    char16_t out[8] = {};
    // Without an output buffer the call returns the number of units needed, so a caller can size
    // the buffer and call again.
    ASSERT_EQ(xml::ConvertToUtf16(u"UTF-32", utf32, sizeof utf32, nullptr, 0), 4u);
    ASSERT_EQ(xml::ConvertToUtf16(u"UTF-32", utf32, sizeof utf32, out, 8), 4u);
    EXPECT_EQ(std::u16string(out, 4), u"A\U0001F600\uFFFD")
        << "whole code points only; past U+10FFFF is no character";
    const unsigned char latin1[] = {'a', 0xE9};
    EXPECT_EQ(xml::ConvertToUtf16(u"no-such-set", latin1, 2, out, 8), 2u)
        << "unknown names use the ANSI code page";
    EXPECT_EQ(std::u16string(out, 2), u"a\uFFFD");

    // Sequences cut short, a byte that cannot lead and a lead byte followed by a letter must fail.
    // The C3 literal is split before the letter a, which would otherwise be taken as another hex
    // digit of the escape.
    struct Case {
        std::string bytes;
        bool passes;
    } cases[] = {
        {"plain", true},
        {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true},
        {"\xC3", false},
        {"\xE4\xB8", false},
        {"\xF8\x80\x80\x80", false},
        {"\xC3"
         "a",
         false},
        {"\x80\x80", true},
        {std::string("ok\0\xC3", 4), true},  // the check stops at a zero byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            xml::PassesUtf8Check(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
            c.passes)
            << c.bytes;
}

TEST_F(XmlTextFile, FailuresLeaveAnEmptyDocument) {
    CXmlDocument doc;
    // Content from before the failed load, so that the FindElement check below shows the old
    // document is gone and not merely that nothing was loaded.
    ASSERT_TRUE(doc.SetDocText(u"<a/>"));
    std::u16string missing = SystemPathOf((folder_ / "missing.xml").string());
    EXPECT_FALSE(doc.LoadFile(missing.c_str()));
    std::u16string expected = FormatErrorMessage(ERROR_FILE_NOT_FOUND, 100);
    // System messages can end in a line break, which the report leaves out. With no break found,
    // substr keeps the whole message.
    expected = expected.substr(0, expected.find_first_of(u"\r\n"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(U8(doc.GetResultReport()), U8(u"<file_error msg=\"" + expected + u"\" n=\"2\"/>"));
    EXPECT_FALSE(doc.FindElement(nullptr));

    std::u16string empty = Write("empty.xml", "");
    EXPECT_FALSE(doc.LoadFile(empty.c_str()));
    EXPECT_EQ(doc.GetResultReport(), u"<read encoding=\"\" length=\"0\"/>");
    // The stale text shows that reading an empty file clears the output. The document load above
    // fails on the same file, although reading it succeeds.
    std::u16string text = u"stale", report;
    EXPECT_TRUE(xml::ReadTextFile(empty.c_str(), text, &report, nullptr)) << "an empty file reads";
    EXPECT_EQ(text, u"");

    std::u16string folder = SystemPathOf(folder_.string());
    EXPECT_FALSE(doc.LoadFile(folder.c_str())) << "a folder cannot be read as a file";
    // Only the start is compared, so the test does not depend on which error the system gives for
    // a folder.
    EXPECT_EQ(doc.GetResultReport().find(u"<file_error msg=\""), 0u) << U8(doc.GetResultReport());
    EXPECT_FALSE(doc.FindElement(nullptr));
}

}  // namespace
