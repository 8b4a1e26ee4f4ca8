// Reading names and attribute values out of a tag in the document text.
#pragma once

#include <cstdint>
#include <string_view>

namespace xml {

inline bool IsWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
// The characters that end a tag name: white space and < > = \ / ? ! " ' ;
bool IsTagNameDelimiter(char16_t c);
// Characters that may follow a name given by a caller where the name compared ends.
inline bool IsNameArgumentEnd(char16_t c) {
    return c == u' ' || c == u'=' || c == u'/' || c == u'[' || c == u']';
}

// The tag name of the tag whose "<" is at offset: white space skipped, then up to a
// delimiter; a delimiter found first is the name by itself.
std::u16string_view ReadTagName(std::u16string_view text, int32_t offset);

// A name read from the text matches an argument that equals it or continues after it with
// one of " =/[]". Letter case counts.
bool NameMatches(std::u16string_view candidate, std::u16string_view argument);
// The sniffer's rule: letter case of ASCII letters ignored, and the text's name must end
// where the word ends or continue with one of " =/[]".
bool WordMatchesNoCase(std::u16string_view textName, std::u16string_view word);

using NameMatcher = bool (*)(std::u16string_view candidate, std::u16string_view wanted);

// Scans the attributes of the tag whose first token (its name, skipped) starts at `from`.
// The first attribute whose name the matcher accepts gives its value token as written (its
// own name when written without "="). False when the tag ends without a match.
bool FindAttributeValue(std::u16string_view text, int32_t from, std::u16string_view name, NameMatcher matches,
                        std::u16string_view& value);

}  // namespace xml
