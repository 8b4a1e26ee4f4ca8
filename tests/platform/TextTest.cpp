/*
 * Pins down the conversions between UTF-8, UTF-16 and the code pages, with the small helpers for
 * wide strings. The first tests call the project's own functions directly; the rest go through
 * MultiByteToWideChar and WideCharToMultiByte, which are expected to keep Win32's conventions for
 * sizes, terminators and GetLastError. The usual order is to ask for the size with a null buffer,
 * convert into a buffer of that size and compare the whole result. Result flags are often preset
 * to the wrong value, so that a pass shows the call really wrote them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/system/Errors.h"
#include "platform/text/Text.h"

namespace {

// With valid false, text holds what decoding still has to deliver, replacements included, since
// broken input does not stop the decoder.
struct Utf8Case {
    const char* bytes;
    std::u16string text;
    bool valid;
};

TEST(Utf8, DecodesStrictlyWithOneReplacementPerBrokenSequence) {
    // How many replacements come out depends on where a sequence stops being possible. E4 B8 is a
    // good beginning cut short, so it counts once; C0 can never begin a character, so it and the
    // 80 after it count separately. The literal with FF is split because the letter a would
    // otherwise be read as another hex digit.
    const Utf8Case cases[] = {
        {"abc", u"abc", true},
        {"\xE4\xB8\xAD\xE6\x96\x87", u"中文", true},
        {"\xF0\x9F\x98\x80", u"\U0001F600", true},  // a surrogate pair
        {"\xC3\xA9t\xC3\xA9", u"été", true},
        {"\xC0\x80", u"\uFFFD\uFFFD", false},                      // overlong NUL
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // past U+10FFFF
        {"\xE4\xB8", u"\uFFFD", false},                            // cut short at the end
        {"\xE4\xB8x", u"\uFFFDx", false},                          // cut short in the middle
        {"\xFF"
         "a",
         u"\uFFFDa", false},
        {"\x80", u"\uFFFD", false},
    };
    for (const Utf8Case& c : cases) {
        // Starts as the opposite of the expected answer, so a decoder that leaves it untouched
        // fails in valid and broken cases alike.
        bool ok = !c.valid;
        EXPECT_EQ(Utf8ToUtf16(c.bytes, &ok), c.text) << c.bytes;
        EXPECT_EQ(ok, c.valid) << c.bytes;
    }
}

TEST(Utf8, EncodesPairsAndMarksUnpairedSurrogates) {
    bool ok = false;
    EXPECT_EQ(Utf16ToUtf8(u"中文\U0001F600", &ok), "\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80");
    EXPECT_TRUE(ok);
    std::u16string lone = u"a";
    lone.push_back(0xD800);
    lone.push_back(u'b');
    lone.push_back(0xDC00);
    EXPECT_EQ(Utf16ToUtf8(lone, &ok), "a?b?");
    EXPECT_FALSE(ok);
}

TEST(WideHelpers, CompareWithoutCaseAndFormatNumbers) {
    struct Case {
        std::u16string a, b;
        int sign;
    };
    // × and ÷ lie 0x20 apart in Latin-1, just as É and é do, so folding case by that distance
    // alone would wrongly make them equal.
    const Case cases[] = {
        {u"Track.MP3", u"track.mp3", 0},
        {u"ÉTÉ", u"été", 0},
        {u"a", u"b", -1},
        {u"B", u"a", 1},
        {u"ab", u"abc", -1},
        {u"", u"", 0},
        {u"中", u"中", 0},
        {u"×", u"÷", -1},  // × and ÷ are not letters
    };
    for (const Case& c : cases) {
        int r = WideCompareNoCase(c.a, c.b);
        // Reduces the result to -1, 0 or 1, as only its sign is promised: 5 gives 1 - 0 = 1 and -3
        // gives 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    EXPECT_EQ(WideToLowerAscii(u'Q'), u'q');
    // The ASCII helper leaves É alone, whereas WideCompareNoCase above folds it.
    EXPECT_EQ(WideToLowerAscii(u'É'), u'É');
    EXPECT_EQ(WideLength(u"中文歌"), 3u);
    // Too large for 32 bits, so a narrowed argument would show.
    EXPECT_EQ(WideFromInt(-1234567890123LL), u"-1234567890123");
    EXPECT_EQ(WideFromInt(0), u"0");
}

// Multibyte bytes in a code page and their UTF-16 text.
struct CodePageCase {
    UINT codePage;
    std::string bytes;
    std::u16string text;
};

TEST(CodePages, ConvertBothWaysThroughTheHost) {
    // Bytes and text have to match exactly in both directions, so each row uses characters its
    // code page can hold. 1200 and 1201 are the same UTF-16 text with the bytes of each unit
    // swapped: 2D 4E against 4E 2D. The GB18030 row (54936) turns six bytes into three units, one
    // for the euro sign and a surrogate pair. CP_ACP expects the same bytes as CP_UTF8.
    const CodePageCase cases[] = {
        {936, "\xD6\xD0\xCE\xC4", u"中文"},
        {54936, "\xA2\xE3\x94\x39\xFC\x36", u"€\U0001F600"},
        {950, "\xA4\xA4\xA4\xE5", u"中文"},
        {932, "\x93\xFA\x96\x7B", u"日本"},
        {949, "\xC7\xD1\xB1\xB9", u"한국"},
        {1252, "\x80\xE9", u"€é"},
        {1251, "\xC0\xFF", u"Ая"},
        {20866, "\xC1", u"а"},
        {28595, "\xB0", u"А"},
        {28591, "\xFC", u"ü"},
        {20127, "plain", u"plain"},
        {1200, std::string("\x2D\x4E\x87\x65", 4), u"中文"},
        {1201, std::string("\x4E\x2D\x65\x87", 4), u"中文"},
        {CP_UTF8, "\xE4\xB8\xAD\xE6\x96\x87", u"中文"},
        {CP_ACP, "\xE4\xB8\xAD\xE6\x96\x87", u"中文"},
    };
    for (const CodePageCase& c : cases) {
        SCOPED_TRACE(c.codePage);
        int srcLen = static_cast<int>(c.bytes.size());
        // A null buffer of size 0 asks for the length. The source length is given explicitly, so
        // no terminator is counted.
        int needed = MultiByteToWideChar(c.codePage, 0, c.bytes.data(), srcLen, nullptr, 0);
        ASSERT_EQ(needed, static_cast<int>(c.text.size()));
        std::u16string wide(static_cast<size_t>(needed), u'\0');
        ASSERT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.data(), srcLen, wide.data(), needed), needed);
        EXPECT_EQ(wide, c.text);

        int wideLen = static_cast<int>(c.text.size());
        int bytes = WideCharToMultiByte(c.codePage, 0, c.text.data(), wideLen, nullptr, 0, nullptr, nullptr);
        ASSERT_EQ(bytes, srcLen);
        std::string narrow(static_cast<size_t>(bytes), '\0');
        // Preset to TRUE, so the FALSE expected below has to come from the call.
        BOOL usedDefault = TRUE;
        ASSERT_EQ(WideCharToMultiByte(c.codePage, 0, c.text.data(), wideLen, narrow.data(), bytes, nullptr,
                                      &usedDefault),
                  bytes);
        EXPECT_EQ(narrow, c.bytes);
        EXPECT_FALSE(usedDefault);
    }
}

TEST(CodePages, TerminatedTextAndBufferSizesFollowTheWin32Rules) {
    const char* utf8 = "\xE6\xAD\x8C\xE6\x9B\xB2.mp3";                   // 歌曲.mp3
    // Two Chinese characters, the four of ".mp3" and the NUL make 7; a length of -1 means the
    // source ends at its terminator, which is converted too.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, utf8, -1, nullptr, 0), 7);  // with the NUL
    char16_t wide[7];
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, utf8, -1, wide, 7), 7);
    EXPECT_EQ(std::u16string(wide), u"歌曲.mp3");
    // Six units would hold the text but not its terminator, and that already counts as too small.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, utf8, -1, wide, 6), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    // A Chinese path needs three bytes a character: "twice the length plus one" is short,
    // and a short buffer fails rather than cutting the path.
    const char16_t* path = u"\\SDMMC\\周杰伦的中文歌曲\\七里香和晴天的现场版本.mp3";
    const std::string expected = "\\SDMMC\\周杰伦的中文歌曲\\七里香和晴天的现场版本.mp3";
    size_t units = WideLength(path);
    int needed = WideCharToMultiByte(CP_ACP, 0, path, -1, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(needed, static_cast<int>(expected.size() + 1));
    // The path has 31 units, 12 ASCII and 19 Chinese, so this buffer has 2 * 31 + 1 = 63 bytes,
    // while 12 + 19 * 3 + 1 = 70 are needed.
    std::string small(units * 2 + 1, 'x');
    ASSERT_LT(static_cast<int>(small.size()), needed);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, path, -1, small.data(), static_cast<int>(small.size()), nullptr,
                                  nullptr),
              0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::string enough(static_cast<size_t>(needed), 'x');
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, path, -1, enough.data(), needed, nullptr, nullptr), needed);
    // The count includes the terminator, so the buffer ends in a NUL that the expected string must
    // have as well.
    EXPECT_EQ(enough, expected + '\0');

    // UTF-16 text terminated by a NUL unit, not by its first zero byte.
    const char utf16[] = {'A', 0, 0x2D, 0x4E, 0, 0};
    EXPECT_EQ(MultiByteToWideChar(1200, 0, utf16, -1, nullptr, 0), 3);
}

TEST(CodePages, BadInputIsReplacedOrRefused) {
    char16_t wide[8];
    // GBK: 0xFF is no lead byte; a lead byte at the very end has no trail.
    ASSERT_EQ(MultiByteToWideChar(936, 0,
                                  "a\xFF"
                                  "b\xD6",
                                  4, wide, 8),
              4);
    EXPECT_EQ(std::u16string(wide, 4), u"a\uFFFDb\uFFFD");
    // The host's CP949 takes a bad pair at the end whole and still reports it: one
    // replacement, and nothing read past the text.
    ASSERT_EQ(MultiByteToWideChar(949, 0, "\n\xA2\xE8", 3, wide, 8), 2);
    EXPECT_EQ(std::u16string(wide, 2), u"\n\uFFFD");
    // The flag turns replacement into refusal: the result is 0 and the error says why.
    EXPECT_EQ(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, "a\xFF", 2, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC0\x80", 2, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);

    // Characters GBK lacks become the default character.
    char narrow[32];
    BOOL usedDefault = FALSE;
    // The Thai letter is the one GBK lacks. With no default character passed, '?' takes its place
    // between the two double-byte characters.
    int n = WideCharToMultiByte(936, 0, u"中ก文", 3, narrow, sizeof narrow, nullptr, &usedDefault);
    EXPECT_EQ(std::string(narrow, static_cast<size_t>(n)), "\xD6\xD0?\xCE\xC4");
    EXPECT_TRUE(usedDefault);
    std::u16string lone = u"x";
    lone.push_back(0xDC00);
    // The caller's own substitute is used in place of '?'.
    n = WideCharToMultiByte(1252, 0, lone.data(), 2, narrow, sizeof narrow, "*", &usedDefault);
    EXPECT_EQ(std::string(narrow, static_cast<size_t>(n)), "x*");
    n = WideCharToMultiByte(1252, 0, u"\U0001F600!", 3, narrow, sizeof narrow, nullptr, nullptr);
    EXPECT_EQ(std::string(narrow, static_cast<size_t>(n)), "?!");  // one '?' for the pair

    // A stateful code page returns to its plain state before the substitute.
    std::u16string mixed = u"日ก日";
    n = WideCharToMultiByte(50220, 0, mixed.data(), 3, narrow, sizeof narrow, nullptr, &usedDefault);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(narrow, static_cast<size_t>(n)).find('?'), 8u);  // ESC $ B, two bytes, ESC ( B
    // Had the '?' been written while the two-byte set was still selected, it would be read back as
    // half of a Japanese character; the round trip shows it stands as plain ASCII.
    int back = MultiByteToWideChar(50220, 0, narrow, n, wide, 8);
    EXPECT_EQ(std::u16string(wide, static_cast<size_t>(back)), u"日?日");
}

TEST(CodePages, UnknownCodePagesAndBadArgumentsFail) {
    char16_t wide[4];
    char narrow[4];
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(WideCharToMultiByte(12345, 0, u"a", 1, narrow, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A length of zero is an error, not an empty text.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 0, wide, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 1, wide, 4), 0);
    // A null buffer is accepted as a size query only with size 0; with room claimed for 4 units it
    // is refused.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
