/*
 * Converts between literal characters and the references that stand for them in markup.
 * DecodeReferences scans a value once from left to right, hands what lies between "&" and ";" to
 * CharacterReferenceValue or LookUpEntity, and writes the resulting code point as UTF-16. A
 * reference that yields no usable code point leaves its "&" as plain text, so decoding has no
 * error result. EscapeText goes the other way for the few characters that markup reserves, and
 * DecodeReferences turns its output back into the same text. Entity names live in a constant
 * hashed table, and no state is kept between calls.
 */
#include "ui/xml/XmlEntities.h"

#include <cstdint>

namespace xml {

namespace {

// The character entities of HTML 4.01 and "apos", bucketed by the sum of the name's
// characters in small letters, mod 130. Entry: name length (one digit), code point (four
// decimal digits), name. Of two names differing only in case the capitalised one comes first.
constexpr int kEntityBuckets = 130;
// 60216Oslash is length 6, code point 216 and the name. One digit limits a name to 9 characters,
// and four digits limit a code point to 9999. Names keep their case here, but the bucket comes
// from the folded letters, so Oslash and oslash both add up to 650 and meet in bucket 0.
constexpr const char16_t* kEntityTable[kEntityBuckets] = {
    u"60216Oslash60248oslash60217Ugrave60249ugrave",
    u"58968lceil50937Omega50969omega60221Yacute60253yacute",
    u"50916Delta50948delta50206Icirc50238icirc68472weierp",
    u"40185sup1",
    u"68970lfloor40178sup2",
    u"60164curren50922Kappa50954kappa58212mdash40179sup3",
    u"59830diams58211ndash",
    u"68855otimes58969rceil",
    u"50212Ocirc50244ocirc50338OElig50339oelig58482trade",
    u"50197Aring50229aring50931Sigma50963sigma",
    u"50180acute68971rfloor50732tilde",
    u"68249lsaquo",
    u"58734infin68201thinsp",
    u"50161iexcl",
    u"50920Theta50952theta50219Ucirc50251ucirc",
    u"58254oline",
    u"58260frasl68727lowast",
    u"59827clubs60191iquest68250rsaquo",
    u"58629crarr50181micro",
    u"58222bdquo",
    u"",
    u"60177plusmn58243Prime58242prime",
    u"40914Beta40946beta",
    u"",
    u"",
    u"",
    u"50171laquo50215times",
    u"40710circ",
    u"49001lang",
    u"58220ldquo40175macr",
    u"40182para50163pound48476real",
    u"",
    u"58713notin50187raquo",
    u"48773cong50223szlig50978upsih",
    u"58776asymp58801equiv49002rang58218sbquo",
    u"48659dArr48595darr40402fnof58221rdquo50222THORN50254thorn",
    u"40162cent58722minus",
    u"58707exist40170ordf",
    u"",
    u"58709empty48660hArr48596harr40921Iota40953iota",
    u"",
    u"40196Auml40228auml48226bull40167sect48838sube",
    u"",
    u"48656lArr48592larr58853oplus",
    u"30176deg58216lsquo40186ordm",
    u"40039apos40203Euml40235euml48712isin40160nbsp",
    u"40918Zeta40950zeta",
    u"38743and48195emsp48719prod",
    u"38745cap30935Chi30967chi48194ensp",
    u"40207Iuml40239iuml48706part48869perp48658rArr48594rarr",
    u"38736ang48836nsub58217rsquo",
    u"",
    u"48901sdot48657uArr48593uarr",
    u"40169copy48364euro",
    u"30919Eta30951eta",
    u"40214Ouml40246ouml48839supe",
    u"",
    u"",
    u"30038amp30174reg",
    u"48733prop",
    u"",
    u"30208ETH30240eth30934Phi30966phi40220Uuml40252uuml",
    u"",
    u"",
    u"",
    u"40376Yuml40255yuml",
    u"",
    u"40034quot48204zwnj",
    u"38746cup68756there4",
    u"30929Rho30961rho38764sim",
    u"38834sub30932Tau30964tau",
    u"38747int38206lrm38207rlm",
    u"30936Psi30968psi30165yen",
    u"",
    u"28805ge30168uml",
    u"30982piv",
    u"",
    u"30172not",
    u"",
    u"28804le",
    u"30173shy",
    u"39674loz28800ne38721sum",
    u"",
    u"",
    u"38835sup",
    u"28715ni",
    u"",
    u"20928Pi20960pi38205zwj",
    u"",
    u"20062gt60923Lambda60955lambda",
    u"",
    u"",
    u"60199Ccedil60231ccedil",
    u"",
    u"20060lt",
    u"28744or20926Xi20958xi",
    u"20924Mu20956mu",
    u"20925Nu20957nu",
    u"68225Dagger68224dagger",
    u"80977thetasym",
    u"",
    u"",
    u"",
    u"78501alefsym",
    u"",
    u"",
    u"",
    u"60193Aacute60225aacute60195Atilde60227atilde",
    u"",
    u"60247divide70927Omicron70959omicron",
    u"60192Agrave60224agrave",
    u"60201Eacute60233eacute60962sigmaf",
    u"70917Epsilon70949epsilon",
    u"",
    u"60200Egrave60232egrave",
    u"60205Iacute60237iacute",
    u"",
    u"",
    u"68230hellip60204Igrave60236igrave",
    u"60166brvbar",
    u"68704forall58711nabla60209Ntilde60241ntilde69824spades",
    u"60189frac1260183middot60211Oacute60243oacute60213Otilde60245otilde",
    u"",
    u"50184cedil60188frac14",
    u"50194Acirc50226acirc50198AElig50230aelig60210Ograve60242ograve",
    u"60190frac3450915Gamma50947gamma58465image58730radic",
    u"60352Scaron60353scaron",
    u"69829hearts60218Uacute60250uacute",
    u"50913Alpha50945alpha50202Ecirc50234ecirc70933Upsilon70965upsilon",
    u"68240permil",
};

// Shared by FoldedSum and EqualsNoCase: if the two folded differently, a name could equal an entry
// without case and yet be looked for in another bucket.
constexpr char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

int Digit(char16_t c) {
    return c - u'0';
}

// Sum of the characters with A-Z in small letters.
uint32_t FoldedSum(std::u16string_view name) {
    uint32_t sum = 0;
    for (char16_t c : name) sum += LowerAscii(c);
    return sum;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    // Settles the length first, so that b[i] stays in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Expects c to be at most 0x10FFFF; DecodeReferences drops larger values before the call.
void AppendCodePoint(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The high surrogate carries the upper ten bits of c - 0x10000: for 0x1F600 that is 0xF600
        // >> 10 = 0x3D, giving 0xD83D.
        out += static_cast<char16_t>(0xD800 | (((c - 0x10000) >> 10) & 0x3FF));
        // The subtraction is not needed here, as 0x10000 has no bits among the lowest ten: 0x1F600
        // leaves 0x200, giving 0xDE00.
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

// Value of a character reference's digits ("#65", "#x41"); 0 when there are none. Values
// past the last code point saturate above it, so the caller can refuse them.
char32_t CharacterReferenceValue(std::u16string_view name) {
    // Starts past the "#", which the caller has already checked.
    size_t i = 1;
    int base = 10;
    if (i < name.size() && (name[i] == u'x' || name[i] == u'X')) {
        base = 16;
        ++i;
    }
    uint64_t value = 0;
    // Stops at the first character that is no digit of the base and keeps the value so far, so
    // "#z" gives 0.
    for (; i < name.size(); ++i) {
        char16_t c = name[i];
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        value = value * base + digit;
        // Tested after each digit, so the value cannot overflow however many digits follow.
        if (value > 0x10FFFF) return 0x110000;
    }
    return static_cast<char32_t>(value);
}

}  // namespace

// An exact match wins over a case-free one, wherever it stands in the bucket: oslash passes
// Oslash, remembers 216, then matches exactly and gives 248, while OSLASH matches neither exactly
// and gives 216. 0 means an unknown name, as no entry has that code point.
char32_t LookUpEntity(std::u16string_view name) {
    const char16_t* bucket = kEntityTable[FoldedSum(name) % kEntityBuckets];
    char32_t caseFree = 0;
    for (const char16_t* entry = bucket; *entry;) {
        size_t length = static_cast<size_t>(Digit(entry[0]));
        char32_t code = static_cast<char32_t>(Digit(entry[1]) * 1000 + Digit(entry[2]) * 100 +
                                              Digit(entry[3]) * 10 + Digit(entry[4]));
        std::u16string_view entryName(entry + 5, length);
        if (entryName == name) return code;
        // The capitalised name of a pair comes first, so the first case-free match wins.
        if (!caseFree && EqualsNoCase(entryName, name)) caseFree = code;
        entry += 5 + length;
    }
    return caseFree;
}

// Decoded output is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
std::u16string DecodeReferences(const char16_t* source, size_t count) {
    std::u16string out;
    // Enough for the whole result: the shortest references take four units and give one, and a
    // surrogate pair needs a longer number.
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char16_t c = source[i];
        if (c != u'&') {
            out += c;
            continue;
        }
        // The name runs to ";" within the value: at most 9 characters, all ASCII.
        size_t semicolon = i + 1;
        // The count may reach 10 here, which the test below then refuses. Nine leaves room for the
        // longest table name, thetasym, and for "#x10FFFF", both of 8 characters.
        while (semicolon < count && semicolon - (i + 1) <= 9 && source[semicolon] != u';' &&
               source[semicolon] < 128)
            ++semicolon;
        // Only the "&" is copied and i stays on it, so the characters after it are looked at
        // again. In "& &lt;" the first "&" takes " &lt" for its name and fails, but the second is
        // still decoded.
        if (semicolon >= count || source[semicolon] != u';' || semicolon - (i + 1) > 9) {
            out += c;
            continue;
        }
        std::u16string_view name(source + i + 1, semicolon - (i + 1));
        char32_t code;
        if (!name.empty() && name[0] == u'#') {
            code = CharacterReferenceValue(name);
            // A number past the last code point names no character.
            if (code > 0x10FFFF) code = 0;
        } else {
            code = LookUpEntity(name);
        }
        // Covers unknown names, the empty name, "&#0;" and numbers without digits.
        if (code == 0) {
            out += c;
            continue;
        }
        AppendCodePoint(out, code);
        // The loop's own increment then steps past the ";".
        i = semicolon;
    }
    return out;
}

// Does not look for references already present: "&lt;" comes out as "&amp;lt;", which is what lets
// decoding restore the input exactly.
std::u16string EscapeText(std::u16string_view text, bool attributeMode) {
    std::u16string out;
    // A starting size only; text with many escapes makes the string grow.
    out.reserve(text.size() + text.size() / 10 + 7);
    for (char16_t c : text) {
        switch (c) {
            case u'<':
                out += u"&lt;";
                break;
            case u'&':
                out += u"&amp;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            // Both kinds of quote are escaped in attribute mode, so the result can stand between
            // either kind.
            case u'\'':
                if (attributeMode)
                    out += u"&apos;";
                else
                    out += c;
                break;
            case u'"':
                if (attributeMode)
                    out += u"&quot;";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace xml
