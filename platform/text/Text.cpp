/*
 * Converts between UTF-8 and UTF-16 and offers small helpers for measuring, comparing and
 * formatting UTF-16 text. Both converters run once over the input, replace what is malformed and
 * go on, so they always return a text and report trouble only through ok. Decoding takes the
 * length and second-byte limits from SequenceLength and writes through AppendCodePoint; encoding
 * joins surrogate pairs and writes through AppendUtf8. The functions keep no state between calls.
 */
#include "platform/text/Text.h"

#include <cstdint>
#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Length of the sequence a UTF-8 lead byte starts, with the bounds of its second byte
// (which rule out overlong forms, surrogates and values past U+10FFFF); 0 for a byte
// that cannot start a sequence.
int SequenceLength(unsigned char lead, unsigned char* low, unsigned char* high) {
    *low = 0x80;
    *high = 0xBF;
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong two-byte forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) *low = 0xA0;
        // ED followed by A0 ... BF would encode D800 ... DFFF, the surrogates.
        if (lead == 0xED) *high = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) *low = 0x90;
        if (lead == 0xF4) *high = 0x8F;
        return 4;
    }
    return 0;
}

void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // The 20 bits left after the subtraction are split in two halves of ten: U+1F600 gives
        // F600, hence D83D and DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // Six bits go into each continuation byte and the rest into the lead byte: U+20AC becomes
        // E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char16_t FoldLatin1(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // D7 is the multiplication sign; adding 32 would make it equal to F7, the division sign. DF
    // and FF have no partner within Latin-1 and stay as they are.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text, bool* ok) {
    std::u16string out;
    // Enough in every case, since no sequence yields more units than it has bytes: four bytes give
    // two units, and each replacement uses up at least one byte.
    out.reserve(text.size());
    bool valid = true;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        unsigned char low, high;
        int length = SequenceLength(lead, &low, &high);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (length == 0) {
            out.push_back(kReplacement);
            valid = false;
            ++i;
            continue;
        }
        // Take continuation bytes while they fit; a broken sequence becomes one U+FFFD for
        // its valid prefix, and decoding resumes at the first byte that did not fit.
        char32_t cp = lead & (0x7F >> length);
        size_t j = i + 1;
        int taken = 1;
        while (taken < length && j < text.size()) {
            unsigned char c = static_cast<unsigned char>(text[j]);
            // Only the second byte has the narrower limits; later ones may be anything from 80 to
            // BF.
            unsigned char lo = taken == 1 ? low : 0x80;
            unsigned char hi = taken == 1 ? high : 0xBF;
            if (c < lo || c > hi) break;
            cp = (cp << 6) | (c & 0x3F);
            ++j;
            ++taken;
        }
        if (taken == length) {
            AppendCodePoint(out, cp);
        } else {
            out.push_back(kReplacement);
            valid = false;
        }
        // j is at least i + 1, so the loop always advances. For E2 82 41, two bytes are taken and
        // replaced by one U+FFFD, and 41 is then decoded as "A".
        i = j;
    }
    if (ok) *ok = valid;
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text, bool* ok) {
    std::string out;
    // Three bytes is the most a single unit needs; a surrogate pair takes four for its two units.
    out.reserve(text.size() * 3);
    bool valid = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            // Steps over the low surrogate, which is already part of cp; otherwise it would be
            // seen as unpaired on the next pass.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back('?');
            valid = false;
        } else {
            AppendUtf8(out, c);
        }
    }
    if (ok) *ok = valid;
    return out;
}

// Long texts (whole documents) are measured eight units at a time. An aligned 16-byte load
// never crosses a page, so reading past the terminator inside one is safe, but the
// sanitizers cannot know that.
#if defined(__SSE2__)
__attribute__((no_sanitize("address", "thread"))) size_t WideLength(const char16_t* text) {
    if (!text) return 0;
    const char16_t* p = text;
    // Goes unit by unit to the next 16-byte boundary, which _mm_load_si128 requires, and returns
    // early if the text ends before it.
    while (reinterpret_cast<uintptr_t>(p) & 15) {
        if (!*p) return static_cast<size_t>(p - text);
        ++p;
    }
    const __m128i zero = _mm_setzero_si128();
    for (;; p += 8) {
        __m128i units = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        // The mask has one bit per byte, so two per unit: a terminator in the fourth unit sets
        // bits 6 and 7, and 6 / 2 adds 3 to the length.
        if (int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, zero)))
            return static_cast<size_t>(p - text) + static_cast<size_t>(__builtin_ctz(mask)) / 2;
    }
}
#else
size_t WideLength(const char16_t* text) {
    if (!text) return 0;
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}
#endif

char16_t WideToLowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

int WideCompareNoCase(std::u16string_view a, std::u16string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t x = FoldLatin1(a[i]);
        char16_t y = FoldLatin1(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // All shared units match, so the shorter text sorts first: "ab" comes before "ABC".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::u16string WideFromInt(long long value) {
    // The longest value, -9223372036854775808, needs 20 characters and a NUL, so 24 bytes always
    // suffice.
    char buffer[24];
    int n = std::snprintf(buffer, sizeof buffer, "%lld", value);
    return std::u16string(buffer, buffer + n);
}
