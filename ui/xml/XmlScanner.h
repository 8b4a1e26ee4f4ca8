// ScanNode: cuts the document text into markup and character-data nodes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xml {

enum NodeKind : int32_t {
    kEndTag = 0,
    kStartTag = 1,
    kTextNode = 2,
    kWhiteSpaceNode = 4,
    kCDataSection = 8,
    kProcessingInstruction = 16,
    kComment = 32,
    kDocumentType = 64,
    kErrorNode = -1,
    kEndOfText = -2,
};

constexpr uint32_t kEmptyElementTag = 0x10000;

struct ScanState {
    explicit ScanState(std::u16string_view t) : text(t) {}
    std::u16string_view text;
    int32_t position = 0;
    // First and last offset of the name of the last start tag, end tag or processing
    // instruction (last = first - 1 for an empty name).
    int32_t nameFirst = 0;
    int32_t nameLast = -1;

    std::u16string_view Name() const { return text.substr(nameFirst, nameLast + 1 - nameFirst); }
};

struct NodeToken {
    int32_t kind = kEndOfText;
    int32_t start = 0;
    int32_t length = 0;
    uint32_t flags = 0;
    std::u16string report;  // entries written while scanning this node
};

// Scans one node from the scan position and leaves the position just after it.
int32_t ScanNode(ScanState& state, NodeToken& token);

}  // namespace xml
