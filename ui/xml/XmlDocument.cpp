#include "ui/xml/XmlDocument.h"

#include <cstdint>
#include <string_view>

#include "ui/xml/ElementIndex.h"
#include "ui/xml/XmlCharSearch.h"
#include "ui/xml/XmlEntities.h"
#include "ui/xml/XmlParser.h"
#include "ui/xml/XmlTagText.h"
#include "ui/xml/XmlTextFile.h"

using xml::ElementRecord;

namespace {

std::u16string_view ViewOf(const char16_t* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// Units before the terminator in the block from p to the end of p's 4 KB page; found tells
// whether the terminator lies in it. Aligned 16-byte loads never cross a page, so reading
// past the terminator inside one is safe, but the sanitizers cannot know that.
__attribute__((no_sanitize("address", "thread"))) size_t MeasureBlock(const char16_t* p, bool& found) {
    constexpr uintptr_t kPage = 4096;
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    const char16_t* end = p + ((kPage - (address & (kPage - 1))) + 1) / 2;
    const char16_t* q = p;
    found = true;
#if defined(C2_XML_VECTOR_SCAN)
    if ((address & 1) == 0) {
        for (; reinterpret_cast<uintptr_t>(q) & 15; ++q)
            if (!*q) return static_cast<size_t>(q - p);
        const __m128i zero = _mm_setzero_si128();
        // Four loads in flight at a time: the search waits on memory, not on the compares.
        for (; reinterpret_cast<uintptr_t>(q) & 63; q += 8) {
            __m128i units = _mm_load_si128(reinterpret_cast<const __m128i*>(q));
            if (int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, zero)))
                return static_cast<size_t>(q - p) + static_cast<size_t>(__builtin_ctz(mask)) / 2;
        }
        for (; q < end; q += 32) {
            const __m128i* v = reinterpret_cast<const __m128i*>(q);
            __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(_mm_load_si128(v), zero),
                                                    _mm_cmpeq_epi16(_mm_load_si128(v + 1), zero)),
                                       _mm_or_si128(_mm_cmpeq_epi16(_mm_load_si128(v + 2), zero),
                                                    _mm_cmpeq_epi16(_mm_load_si128(v + 3), zero)));
            if (_mm_movemask_epi8(any)) break;
        }
        for (; q < end; q += 8) {
            __m128i units = _mm_load_si128(reinterpret_cast<const __m128i*>(q));
            if (int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, zero)))
                return static_cast<size_t>(q - p) + static_cast<size_t>(__builtin_ctz(mask)) / 2;
        }
        found = false;
        return static_cast<size_t>(end - p);
    }
#endif
    // A unit straddling the page end belongs to this block.
    for (; q < end; ++q)
        if (!*q) return static_cast<size_t>(q - p);
    found = false;
    return static_cast<size_t>(end - p);
}

// Copies a NUL-terminated text, measuring it on the way: each block is appended while the
// search has it in the cache, so the caller's text is read from memory only once.
void AssignTerminated(std::u16string& out, const char16_t* text) {
    out.clear();
    for (const char16_t* p = text;;) {
        bool found;
        size_t units = MeasureBlock(p, found);
        out.append(p, units);
        if (found) return;
        p += units;
    }
}

}  // namespace

CXmlDocument::CXmlDocument() : elementIndex_(std::make_unique<xml::ElementIndex>()) {
    SetDocText(nullptr);
}

CXmlDocument::~CXmlDocument() = default;

bool CXmlDocument::LoadFile(const char16_t* path) {
    resultReport_.clear();
    bool read = xml::ReadTextFile(path, text_, &resultReport_, &flags_);
    bool parsed = Parse();
    return read && parsed;
}

bool CXmlDocument::SetDocText(const char16_t* text) {
    if (text) {
        AssignTerminated(text_, text);
    } else {
        // No text: its storage and the index pages go as well.
        std::u16string().swap(text_);
        elementIndex_->Release();
    }
    resultReport_.clear();
    return Parse();
}

bool CXmlDocument::Parse() {
    parent_ = 0;
    current_ = 0;
    child_ = 0;
    currentKind_ = 0;
    return xml::ParseDocument(text_, *elementIndex_, elementsInUse_, resultReport_);
}

const ElementRecord& CXmlDocument::Record(int32_t position) const {
    return (*elementIndex_)[position];
}

bool CXmlDocument::FindElement(const char16_t* name) {
    if (elementsInUse_ <= 1) return false;
    std::u16string_view wanted = ViewOf(name);
    // Paths from the root are not supported.
    if (!wanted.empty() && wanted[0] == u'/') return false;
    int32_t candidate = current_ ? Record(current_).next : Record(parent_).firstChild;
    for (; candidate; candidate = Record(candidate).next) {
        if (wanted.empty() || xml::NameMatches(xml::ReadTagName(text_, Record(candidate).start), wanted))
            break;
    }
    if (!candidate) return false;
    current_ = candidate;
    child_ = 0;
    parent_ = Record(candidate).parent;
    currentKind_ = 1;
    return true;
}

bool CXmlDocument::EnterElement() {
    if (current_ == 0 || currentKind_ != 1) return false;
    parent_ = current_;
    current_ = child_;
    child_ = 0;
    currentKind_ = current_ ? 1 : 0;
    return true;
}

bool CXmlDocument::LeaveElement() {
    if (parent_ == 0) return false;
    child_ = current_;
    current_ = parent_;
    parent_ = Record(current_).parent;
    currentKind_ = 1;
    return true;
}

std::u16string CXmlDocument::GetElementName() const {
    if (current_ == 0) return {};
    return std::u16string(xml::ReadTagName(text_, Record(current_).start));
}

std::u16string CXmlDocument::GetAttribute(const char16_t* name) const {
    if (!name || current_ == 0) return {};
    std::u16string_view value;
    if (!xml::FindAttributeValue(text_, Record(current_).start + 1, name, xml::NameMatches, value)) return {};
    return xml::DecodeReferences(value.data(), value.size());
}

const std::u16string& CXmlDocument::GetResultReport() const {
    return resultReport_;
}
