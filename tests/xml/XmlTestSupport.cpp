/*
 * Checks the links between the records of a parsed index and returns an empty string, or a message
 * about the first broken rule met. The first pass follows the child list of each record and counts
 * the visits. The later passes use those counts to find records in no list, and compare start
 * offsets to confirm document order.
 */
#include "XmlTestSupport.h"

#include <vector>

std::string CheckIndexInvariants(const xml::ElementIndex& index, int count) {
    std::vector<int> seenAsChild(count, 0);
    for (int p = 0; p < count; ++p) {
        const xml::ElementRecord& parent = index[p];
        int first = parent.firstChild;
        if (!first) continue;
        if (first <= p || first >= count) return "first child out of range at " + std::to_string(p);
        int last = index[first].previous;
        int previous = 0;
        int previousStart = -1;
        for (int c = first; c; c = index[c].next) {
            if (c <= p || c >= count) return "child out of range under " + std::to_string(p);
            const xml::ElementRecord& child = index[c];
            // Stopping at a second visit also ends the walk when the next links form a ring.
            if (++seenAsChild[c] > 1) return "record linked twice: " + std::to_string(c);
            if (child.parent != p) return "wrong parent of " + std::to_string(c);
            bool firstBit = (child.flags & xml::kFirstChildBit) != 0;
            if (firstBit != (c == first)) return "first-child bit wrong at " + std::to_string(c);
            if (c != first && child.previous != previous)
                return "previous link wrong at " + std::to_string(c);
            // Children of the document have level 0, deeper ones one more than their parent,
            // wrapping at the mask.
            unsigned level = p == 0 ? 0 : ((index[p].flags & xml::kLevelMask) + 1) & xml::kLevelMask;
            if ((child.flags & xml::kLevelMask) != level) return "level wrong at " + std::to_string(c);
            if (child.start <= previousStart) return "siblings out of order at " + std::to_string(c);
            previousStart = child.start;
            if (!child.next && c != last) return "last-child link wrong under " + std::to_string(p);
            previous = c;
        }
    }
    for (int c = 1; c < count; ++c)
        if (seenAsChild[c] != 1) return "record not linked: " + std::to_string(c);
    // Starts at 2 because the document and the first element can both start at offset 0.
    for (int c = 2; c < count; ++c)
        if (index[c].start <= index[c - 1].start)
            return "records out of document order at " + std::to_string(c);
    return {};
}
