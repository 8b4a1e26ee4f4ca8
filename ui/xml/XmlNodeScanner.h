// The scanner behind ScanNode, inline so that the tree builder's token loop can take it in
// whole: the builder calls it once per node of the document.
#pragma once

#include <cstdint>

#include "ui/xml/XmlCharSearch.h"
#include "ui/xml/XmlReport.h"
#include "ui/xml/XmlScanner.h"
#include "ui/xml/XmlTagText.h"

namespace xml::scanning {

inline bool IsQuote(char16_t c) {
    return c == u'"' || c == u'\'';
}

inline bool OpensStartTag(char16_t c) {
    return (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c > u'`';
}

// White space, "/" or ">", tested without branches.
inline bool EndsTagNameSpan(char16_t c) {
    constexpr uint64_t kEnds = (1ull << u' ') | (1ull << u'\t') | (1ull << u'\n') | (1ull << u'\r') |
                               (1ull << u'/') | (1ull << u'>');
    return (c <= u'>') & static_cast<bool>((kEnds >> (c & 63)) & 1);
}

#if defined(C2_XML_VECTOR_SCAN)
// The marks of 32 units of a start tag, read at once: bit k stands for the unit at base + k.
// Tags are mostly names and quoted values, so the scan jumps from mark to mark.
struct TagWindow {
    size_t base;
    uint32_t equalsOrClose;  // "=" or ">"
    uint32_t quote;
    uint32_t apostrophe;
};

__attribute__((always_inline)) inline uint32_t Marks32(__m128i h0, __m128i h1, __m128i h2, __m128i h3) {
    uint32_t low = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(h0, h1)));
    uint32_t high = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(h2, h3)));
    return low | high << 16;
}

// Needs 32 units from base.
__attribute__((always_inline)) inline TagWindow LoadTagWindow(const char16_t* text, size_t base) {
    const __m128i* p = reinterpret_cast<const __m128i*>(text + base);
    const __m128i v0 = _mm_loadu_si128(p), v1 = _mm_loadu_si128(p + 1), v2 = _mm_loadu_si128(p + 2),
                  v3 = _mm_loadu_si128(p + 3);
    const __m128i equals = _mm_set1_epi16(u'='), close = _mm_set1_epi16(u'>');
    const __m128i quote = _mm_set1_epi16(u'"'), apostrophe = _mm_set1_epi16(u'\'');
    auto either = [&](__m128i v) {
        return _mm_or_si128(_mm_cmpeq_epi16(v, equals), _mm_cmpeq_epi16(v, close));
    };
    TagWindow w;
    w.base = base;
    w.equalsOrClose = Marks32(either(v0), either(v1), either(v2), either(v3));
    w.quote = Marks32(_mm_cmpeq_epi16(v0, quote), _mm_cmpeq_epi16(v1, quote), _mm_cmpeq_epi16(v2, quote),
                      _mm_cmpeq_epi16(v3, quote));
    w.apostrophe = Marks32(_mm_cmpeq_epi16(v0, apostrophe), _mm_cmpeq_epi16(v1, apostrophe),
                           _mm_cmpeq_epi16(v2, apostrophe), _mm_cmpeq_epi16(v3, apostrophe));
    return w;
}
#endif

class NodeScanner {
public:
    NodeScanner(ScanState& state, NodeToken& token)
        : s_(state),
          t_(token),
          text_(state.text.data()),
          length_(static_cast<size_t>(state.text.size())),
          start_(static_cast<size_t>(state.position)) {}

    int32_t Scan();

private:
    int32_t Finish(int32_t kind, size_t end) {
        t_.kind = kind;
        t_.length = static_cast<int32_t>(end - start_);
        s_.position = static_cast<int32_t>(end);
        return kind;
    }
    char16_t At(size_t i) const { return i < length_ ? text_[i] : u'\0'; }

    int32_t ScanWhiteSpace();
    int32_t ScanText(size_t from);
    int32_t ScanStartTag();
    int32_t ScanEndTag();
    int32_t ScanProcessingInstruction();
    int32_t ScanUntilMarkedClose(size_t from, char16_t mark, int32_t kind, const char16_t* type);
    int32_t ScanDocumentType();
    int32_t SyntaxError(const char16_t* word, size_t from, const char16_t* unterminatedType);
    int32_t Unterminated(const char16_t* type);
    // Index just after the ">" that ends a start tag, quoted values respected; the end of
    // the text when there is none. kStopAtLess: also stop before a "<" (error recovery).
    template <bool kStopAtLess>
    size_t FindTagEnd(size_t from, bool& closed) const;
    // The same for a start tag, reading the tag 32 units at a time.
    size_t FindStartTagEnd(size_t from, bool& closed) const;
    void ReadNameSpan(size_t from);

    ScanState& s_;
    NodeToken& t_;
    const char16_t* text_;
    size_t length_;
    size_t start_;
};

inline int32_t NodeScanner::Scan() {
    t_.report.clear();
    t_.flags = 0;
    t_.start = static_cast<int32_t>(start_);
    if (start_ >= length_) return Finish(kEndOfText, start_);
    char16_t c = text_[start_];
    if (IsWhiteSpace(c)) return ScanWhiteSpace();
    if (c != u'<') return ScanText(start_ + 1);
    char16_t c1 = At(start_ + 1);
    if (start_ + 1 >= length_) return Unterminated(u"tag");
    if (OpensStartTag(c1)) return ScanStartTag();
    if (c1 == u'/') return ScanEndTag();
    if (c1 == u'?') return ScanProcessingInstruction();
    if (c1 != u'!') return SyntaxError(u"first_tag_syntax", start_ + 1, u"tag");
    if (start_ + 2 >= length_) return Unterminated(u"tag");
    char16_t c2 = text_[start_ + 2];
    if (c2 == u'-') {
        if (start_ + 3 >= length_) return Unterminated(u"tag");
        if (text_[start_ + 3] != u'-') return SyntaxError(u"comment_tag_syntax", start_ + 3, u"tag");
        return ScanUntilMarkedClose(start_ + 4, u'-', kComment, u"comment");
    }
    if (c2 == u'[') {
        if (start_ + 3 >= length_) return Unterminated(u"tag");
        if (text_[start_ + 3] != u'C') return SyntaxError(u"cdata_section_syntax", start_ + 3, u"tag");
        return ScanUntilMarkedClose(start_ + 4, u']', kCDataSection, u"cdata_section");
    }
    if (c2 == u'D') return ScanDocumentType();
    return SyntaxError(u"exclamation_tag_syntax", start_ + 2, u"tag");
}

inline int32_t NodeScanner::ScanWhiteSpace() {
    size_t i = start_ + 1;
    while (i < length_ && IsWhiteSpace(text_[i])) ++i;
    if (i >= length_ || text_[i] == u'<') return Finish(kWhiteSpaceNode, i);
    // Other text after the white space: the node is text, and a ">" here already ends it.
    return ScanText(i);
}

inline int32_t NodeScanner::ScanText(size_t from) {
    size_t i = FindFirstOf(text_, from, length_, u'<', u'>', u'>');
    if (i < length_ && text_[i] == u'>') ++i;
    return Finish(kTextNode, i);
}

inline void NodeScanner::ReadNameSpan(size_t from) {
    size_t i = from;
    while (i < length_ && !EndsTagNameSpan(text_[i])) ++i;
    s_.nameFirst = static_cast<int32_t>(from);
    s_.nameLast = static_cast<int32_t>(i) - 1;
}

template <bool kStopAtLess>
inline size_t NodeScanner::FindTagEnd(size_t from, bool& closed) const {
    // The states of a start tag: plain (names, white space), after "=", inside a quoted
    // value, inside an unquoted value. Only "<", "=" and ">" matter in plain text, and all
    // three lie at or below ">", so most characters are passed over by one comparison.
    const char16_t* text = text_;
    const size_t n = length_;
    closed = false;
    size_t i = from;
    for (;;) {
        // Plain. Runs inside a tag are short, so a plain loop beats wide compares here.
        // One test per character: "=" and ">" (and "<") are neighbours, so a single
        // unsigned range check finds them, and the loop mispredicts only where it ends.
        char16_t c = 0;
        for (; i < n; ++i) {
            c = text[i];
            if (kStopAtLess ? static_cast<char16_t>(c - u'<') <= 2 : static_cast<char16_t>(c - u'=') <= 1)
                break;
        }
        if (i >= n) return n;
        if (c == u'<') return i;
        if (c == u'>') {
            closed = true;
            return i + 1;
        }
    afterEquals:
        ++i;
        while (i < n && IsWhiteSpace(text[i])) ++i;
        if (i >= n) return n;
        c = text[i];
        if (c == u'>') {
            closed = true;
            return i + 1;
        }
        if (kStopAtLess && c == u'<') return i;
        // A second "=" after white space starts over; one directly after "=" begins a value.
        if (c == u'=' && text[i - 1] != u'=') goto afterEquals;
        if (IsQuote(c)) {
            const char16_t quote = c;
            if constexpr (kStopAtLess) {
                for (++i; i < n; ++i) {
                    c = text[i];
                    if (c == quote) break;
                    if (c == u'<') return i;
                }
            } else {
                i = FindUnit(text, i + 1, n, quote);
            }
            if (i >= n) return n;
            ++i;
            continue;
        }
        // An unquoted value; its first character (even "=") is part of it.
        for (++i; i < n; ++i) {
            c = text[i];
            if (c > u'>') continue;
            if (IsWhiteSpace(c)) break;
            if (c == u'>') {
                closed = true;
                return i + 1;
            }
            if (kStopAtLess && c == u'<') return i;
            if (c == u'=' && text[i - 1] != u'=') goto afterEquals;
        }
        if (i >= n) return n;
        ++i;
    }
}

inline size_t NodeScanner::FindStartTagEnd(size_t from, bool& closed) const {
#if defined(C2_XML_VECTOR_SCAN)
    // The states of FindTagEnd; near the end of the text it takes over in the plain state.
    const char16_t* text = text_;
    const size_t n = length_;
    closed = false;
    size_t i = from;
    if (i + 32 > n) return FindTagEnd<false>(i, closed);
    TagWindow w = LoadTagWindow(text, i);
    for (;;) {
        // Plain: the next "=" or ">".
        for (;;) {
            if (i >= w.base + 32) {
                if (i + 32 > n) return FindTagEnd<false>(i, closed);
                w = LoadTagWindow(text, i);
            }
            if (uint32_t marks = w.equalsOrClose >> (i - w.base)) {
                i += static_cast<size_t>(__builtin_ctz(marks));
                break;
            }
            i = w.base + 32;
        }
        if (text[i] == u'>') {
            closed = true;
            return i + 1;
        }
    afterEquals:
        ++i;
        while (i < n && IsWhiteSpace(text[i])) ++i;
        if (i >= n) return n;
        char16_t c = text[i];
        if (c == u'>') {
            closed = true;
            return i + 1;
        }
        // A second "=" after white space starts over; one directly after "=" begins a value.
        if (c == u'=' && text[i - 1] != u'=') goto afterEquals;
        if (IsQuote(c)) {
            for (++i;;) {
                if (i >= w.base + 32) {
                    if (i + 32 > n) {
                        i = FindUnit(text, i, n, c);
                        break;
                    }
                    w = LoadTagWindow(text, i);
                }
                if (uint32_t marks = (c == u'"' ? w.quote : w.apostrophe) >> (i - w.base)) {
                    i += static_cast<size_t>(__builtin_ctz(marks));
                    break;
                }
                i = w.base + 32;
            }
            if (i >= n) return n;
            ++i;
            continue;
        }
        // An unquoted value; its first character (even "=") is part of it.
        for (++i; i < n; ++i) {
            c = text[i];
            if (c > u'>') continue;
            if (IsWhiteSpace(c)) break;
            if (c == u'>') {
                closed = true;
                return i + 1;
            }
            if (c == u'=' && text[i - 1] != u'=') goto afterEquals;
        }
        if (i >= n) return n;
        ++i;
    }
#else
    return FindTagEnd<false>(from, closed);
#endif
}

inline int32_t NodeScanner::ScanStartTag() {
    ReadNameSpan(start_ + 1);
    bool closed;
    size_t end = FindStartTagEnd(start_ + 1, closed);
    if (!closed) return Unterminated(u"start_tag");
    // "/>" makes an empty-element tag when the "/" follows the name, white space or a quote;
    // otherwise it belongs to an unquoted value or an attribute name.
    size_t slash = end - 2;
    if (text_[slash] == u'/') {
        char16_t before = text_[slash - 1];
        if (static_cast<int32_t>(slash - 1) == s_.nameLast || IsWhiteSpace(before) || IsQuote(before))
            t_.flags |= kEmptyElementTag;
    }
    return Finish(kStartTag, end);
}

inline int32_t NodeScanner::ScanEndTag() {
    ReadNameSpan(start_ + 2);
    // The name holds no ">", so the search goes on from its end.
    for (size_t i = static_cast<size_t>(s_.nameLast) + 1; i < length_; ++i)
        if (text_[i] == u'>') return Finish(kEndTag, i + 1);
    return Unterminated(u"end_tag");
}

inline int32_t NodeScanner::ScanProcessingInstruction() {
    ReadNameSpan(start_ + 2);
    for (size_t i = start_ + 2; i < length_; ++i)
        if (text_[i] == u'>' && text_[i - 1] == u'?') return Finish(kProcessingInstruction, i + 1);
    return Unterminated(u"processing_instruction");
}

inline int32_t NodeScanner::ScanUntilMarkedClose(size_t from, char16_t mark, int32_t kind,
                                                 const char16_t* type) {
    for (size_t i = from; i < length_; ++i)
        if (text_[i] == u'>' && text_[i - 1] == mark && text_[i - 2] == mark) return Finish(kind, i + 1);
    return Unterminated(type);
}

inline int32_t NodeScanner::ScanDocumentType() {
    char16_t quote = 0;
    for (size_t i = start_ + 3; i < length_; ++i) {
        char16_t c = text_[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (IsQuote(c)) {
            quote = c;
        } else if (c == u'>') {
            return Finish(kDocumentType, i + 1);
        } else if (c == u'<') {
            char16_t c1 = At(i + 1), c2 = At(i + 2);
            if (i + 2 >= length_) break;
            if (c1 == u'!' && (c2 == u'E' || c2 == u'A' || c2 == u'N')) {
                // A markup declaration, to its own ">" outside quotes.
                size_t j = i + 3;
                char16_t inner = 0;
                for (; j < length_; ++j) {
                    char16_t d = text_[j];
                    if (inner) {
                        if (d == inner) inner = 0;
                    } else if (IsQuote(d)) {
                        inner = d;
                    } else if (d == u'>') {
                        break;
                    }
                }
                if (j >= length_) break;
                i = j;
            } else if (c1 == u'!' && c2 == u'-' && At(i + 3) == u'-') {
                size_t j = i + 4;
                while (j < length_ && !(text_[j] == u'>' && text_[j - 1] == u'-' && text_[j - 2] == u'-'))
                    ++j;
                if (j >= length_) break;
                i = j;
            } else if (c1 == u'?') {
                // A processing instruction inside the declaration.
                size_t j = i + 2;
                while (j < length_ && !(text_[j] == u'>' && text_[j - 1] == u'?')) ++j;
                if (j >= length_) break;
                i = j;
            } else {
                return SyntaxError(u"doctype_tag_syntax", i + 1, u"document_type");
            }
        }
    }
    return Unterminated(u"document_type");
}

inline int32_t NodeScanner::SyntaxError(const char16_t* word, size_t from, const char16_t* unterminatedType) {
    AddReportEntry(t_.report, word, {{u"offset", static_cast<int64_t>(start_)}});
    bool closed;
    size_t end = FindTagEnd<true>(from, closed);
    if (end >= length_ && !closed) {
        AddReportEntry(t_.report, u"unterminated_tag_syntax",
                       {{u"type", unterminatedType}, {u"offset", static_cast<int64_t>(start_)}});
    }
    return Finish(kErrorNode, end);
}

inline int32_t NodeScanner::Unterminated(const char16_t* type) {
    AddReportEntry(t_.report, u"unterminated_tag_syntax",
                   {{u"type", type}, {u"offset", static_cast<int64_t>(start_)}});
    return Finish(kErrorNode, length_);
}

}  // namespace xml::scanning
