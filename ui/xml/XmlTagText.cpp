/*
 * Reads names and attribute values directly from tag text and compares names. FindAttributeValue
 * moves one index through the tag, advanced by SkipWhiteSpace and ReadToken, and leaves the
 * comparison to the matcher it is given. Names and values come back as views into the text passed
 * in, so they last only as long as its characters, and references in them are not decoded.
 */
#include "ui/xml/XmlTagText.h"

namespace xml {

namespace {

constexpr char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

bool EndsNameToken(char16_t c) {
    return c == u'=' || IsWhiteSpace(c) || c == u'>' || c == u'/' || c == u'?';
}

// An unquoted value runs on through "/", "=" and "?", so a=x/y gives "x/y".
bool EndsValueToken(char16_t c) {
    return IsWhiteSpace(c) || c == u'>';
}

size_t SkipWhiteSpace(std::u16string_view text, size_t i) {
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    return i;
}

// One token at i (white space already skipped): quoted content, or a run up to a character
// that ends this kind of token, or the single character at i. i moves past the token.
std::u16string_view ReadToken(std::u16string_view text, size_t& i, bool isValue) {
    size_t start = i;
    char16_t c = text[i];
    if (c == u'"' || c == u'\'') {
        // An unclosed quote takes the rest of the text. With quotes at 5 and 8 the content is
        // substr(6, 2) and i becomes 9.
        size_t close = text.find(c, i + 1);
        if (close == std::u16string_view::npos) close = text.size();
        i = close < text.size() ? close + 1 : close;
        return text.substr(start + 1, close - start - 1);
    }
    while (i < text.size() && !(isValue ? EndsValueToken(text[i]) : EndsNameToken(text[i]))) ++i;
    // A character that ends the token at once, such as a stray "=", becomes a token itself;
    // otherwise i would stand still and FindAttributeValue would loop forever.
    if (i == start) ++i;
    return text.substr(start, i - start);
}

}  // namespace

bool IsTagNameDelimiter(char16_t c) {
    switch (c) {
        case u' ':
        case u'\t':
        case u'\n':
        case u'\r':
        case u'<':
        case u'>':
        case u'=':
        case u'\\':
        case u'/':
        case u'?':
        case u'!':
        case u'"':
        case u'\'':
        case u';':
            return true;
        default:
            return false;
    }
}

std::u16string_view ReadTagName(std::u16string_view text, int32_t offset) {
    size_t i = SkipWhiteSpace(text, static_cast<size_t>(offset) + 1);
    if (i >= text.size()) return {};
    // A delimiter comes back as a name of one character: "</a>" with offset 0 gives "/".
    if (IsTagNameDelimiter(text[i])) return text.substr(i, 1);
    size_t start = i;
    while (i < text.size() && !IsTagNameDelimiter(text[i])) ++i;
    return text.substr(start, i - start);
}

// Only the argument may go on after the name, so the order matters: candidate "ab" does not match
// argument "a".
bool NameMatches(std::u16string_view candidate, std::u16string_view argument) {
    size_t len = candidate.size();
    if (argument.size() < len || argument.substr(0, len) != candidate) return false;
    return argument.size() == len || IsNameArgumentEnd(argument[len]);
}

// Here textName may go on after the word. Only A to Z are folded; other characters must be equal.
bool WordMatchesNoCase(std::u16string_view textName, std::u16string_view word) {
    size_t len = word.size();
    if (textName.size() < len) return false;
    for (size_t i = 0; i < len; ++i)
        if (LowerAscii(textName[i]) != LowerAscii(word[i])) return false;
    return textName.size() == len || IsNameArgumentEnd(textName[len]);
}

// from may point at the "<" or at the name: "<" does not end a name token, so "<x" is skipped as
// one.
bool FindAttributeValue(std::u16string_view text, int32_t from, std::u16string_view name, NameMatcher matches,
                        std::u16string_view& value) {
    size_t i = static_cast<size_t>(from);
    bool tagNameSkipped = false;
    for (;;) {
        // The tag ends at the end of the text or at a bare ">", "/" or "?".
        i = SkipWhiteSpace(text, i);
        if (i >= text.size()) return false;
        char16_t c = text[i];
        if (c == u'>' || c == u'/' || c == u'?') return false;
        // The name token.
        std::u16string_view attributeName = ReadToken(text, i, false);
        // The first token is the tag name.
        if (!tagNameSkipped) {
            tagNameSkipped = true;
            continue;
        }
        // An attribute without "=" has its own name as its value.
        std::u16string_view attributeValue = attributeName;
        size_t afterName = SkipWhiteSpace(text, i);
        if (afterName < text.size() && text[afterName] == u'=') {
            i = SkipWhiteSpace(text, afterName + 1);
            attributeValue = i < text.size() ? ReadToken(text, i, true) : std::u16string_view();
        }
        // The first match decides.
        if (matches(attributeName, name)) {
            value = attributeValue;
            return true;
        }
    }
}

}  // namespace xml
