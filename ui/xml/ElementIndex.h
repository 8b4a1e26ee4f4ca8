// The element records of a document: a paged array addressed by position.
#pragma once

#include <cstdint>
#include <memory>

namespace xml {

// Word 3 of a record.
constexpr uint32_t kLevelMask = 0xFFFF;
constexpr uint32_t kFirstChildBit = 0x80000;
constexpr uint32_t kUnendedBit = 0x100000;
constexpr uint32_t kProblemBit = 0x200000;
constexpr uint32_t kNotWellFormedBit = 0x800000;  // record 0 only
// Word 2: start-tag length in bits 0-21, end-tag length in bits 22-31.
constexpr uint32_t kStartTagLengthMask = 0x3FFFFF;
constexpr uint32_t kEndTagLengthMax = 0x3FF;

// Eight 32-bit words; positions link records, offsets and lengths count UTF-16 units.
struct ElementRecord {
    int32_t start;        // offset of the "<" of the start tag
    int32_t length;       // through the end of the end tag, or of the start tag alone
    uint32_t tagLengths;  // start-tag and end-tag lengths
    uint32_t flags;       // level and marks
    int32_t parent;
    int32_t firstChild;
    int32_t next;
    int32_t previous;  // in a first child: the last child of its level
};

inline uint32_t StartTagLength(const ElementRecord& r) {
    return r.tagLengths & kStartTagLengthMask;
}
inline uint32_t EndTagLength(const ElementRecord& r) {
    return r.tagLengths >> 22;
}
// Lengths too long for their bits saturate rather than spill into the other field.
inline void SetTagLengths(ElementRecord& r, uint32_t startTag, uint32_t endTag) {
    if (startTag > kStartTagLengthMask) startTag = kStartTagLengthMask;
    if (endTag > kEndTagLengthMax) endTag = kEndTagLengthMax;
    r.tagLengths = startTag | (endTag << 22);
}

class ElementIndex {
public:
    static constexpr int32_t kPageShift = 16;
    static constexpr int32_t kPageSize = 1 << kPageShift;

    ElementIndex();
    ~ElementIndex();
    ElementIndex(const ElementIndex&) = delete;
    ElementIndex& operator=(const ElementIndex&) = delete;

    int32_t Size() const { return size_; }
    // Grows towards n records; one step never reaches beyond the page after the last one.
    void Grow(int32_t n);
    // Frees every page; the size becomes 0.
    void Release();

    ElementRecord& operator[](int32_t p) { return pages_[p >> kPageShift][p & (kPageSize - 1)]; }
    const ElementRecord& operator[](int32_t p) const { return pages_[p >> kPageShift][p & (kPageSize - 1)]; }

private:
    using Page = std::unique_ptr<ElementRecord[]>;
    std::unique_ptr<Page[]> pages_;
    int32_t pageCapacity_ = 0;
    int32_t size_ = 0;
};

}  // namespace xml
