#include "ui/xml/XmlParser.h"

#include <limits>
#include <vector>

#include "ui/xml/OpenNameCounts.h"
#include "ui/xml/XmlNodeScanner.h"
#include "ui/xml/XmlReport.h"
#include "ui/xml/XmlScanner.h"
#include "ui/xml/XmlTagText.h"

namespace xml {

namespace {

struct OpenElement {
    int32_t nameFirst;
    int32_t nameLength;
    int32_t position;
};

class TreeBuilder {
public:
    TreeBuilder(std::u16string_view text, ElementIndex& index, int32_t& elementsInUse, std::u16string& report)
        : text_(text), index_(index), count_(elementsInUse), report_(report), scan_(text) {}

    // Returns the position of the first element created, 0 when there is none.
    int32_t Build();

private:
    int32_t Innermost() const { return open_.empty() ? 0 : open_.back().position; }
    void MarkProblem() {
        index_[0].flags |= kNotWellFormedBit;
        index_[Innermost()].flags |= kProblemBit;
    }
    void OnStartTag();
    void OnEndTag();
    void CloseUnended(int32_t closedAt);
    void FixParentsAndLevels();
    std::u16string_view NameOf(const OpenElement& open) const {
        return text_.substr(open.nameFirst, open.nameLength);
    }
    void PushOpen(const OpenElement& open);
    void PopOpen();
    bool MayBeOpen(std::u16string_view endName);

    std::u16string_view text_;
    ElementIndex& index_;
    int32_t& count_;
    std::u16string& report_;
    ScanState scan_;
    NodeToken token_;
    std::vector<OpenElement> open_;
    // Kept only once a stray end tag has met a deep stack, so well-formed documents never
    // pay for it.
    OpenNameCounts openNames_;
    bool countingOpenNames_ = false;
    // Children moved up by CloseUnended keep stale parents until FixParentsAndLevels.
    bool childrenMoved_ = false;
};

int32_t TreeBuilder::Build() {
    int32_t first = 0;
    const char16_t* text = text_.data();
    const size_t n = text_.size();
    for (;;) {
        // White space and character data get no records and are never in error, and a run
        // of such nodes always ends at the next "<" (or the end): skip the run in one search.
        size_t at = static_cast<size_t>(scan_.position);
        if (at < n && text[at] != u'<') scan_.position = static_cast<int32_t>(FindUnit(text, at, n, u'<'));
        int32_t kind = scanning::NodeScanner(scan_, token_).Scan();
        if (kind == kEndOfText) break;
        switch (kind) {
            case kStartTag:
                if (!first) first = count_;
                OnStartTag();
                break;
            case kEndTag:
                OnEndTag();
                break;
            case kErrorNode:
                MarkProblem();
                AppendReportEntries(report_, token_.report);
                break;
            default:  // character data, comments, declarations: no records
                break;
        }
    }
    while (!open_.empty()) CloseUnended(static_cast<int32_t>(text_.size()));
    if (childrenMoved_) FixParentsAndLevels();
    return first;
}

void TreeBuilder::OnStartTag() {
    // a.
    if (count_ == index_.Size()) index_.Grow(index_.Size() + index_.Size() / 2);
    // b.
    int32_t r = count_++;
    int32_t parent = Innermost();
    ElementRecord& record = index_[r];
    record.parent = parent;
    record.firstChild = 0;
    record.next = 0;
    record.start = token_.start;
    record.flags = static_cast<uint32_t>(open_.size()) & kLevelMask;
    // c. Append as the last child of the parent.
    ElementRecord& parentRecord = index_[parent];
    if (parentRecord.firstChild == 0) {
        parentRecord.firstChild = r;
        record.previous = r;
        record.flags |= kFirstChildBit;
    } else {
        ElementRecord& firstChild = index_[parentRecord.firstChild];
        int32_t last = firstChild.previous;
        index_[last].next = r;
        record.previous = last;
        firstChild.previous = r;
    }
    uint32_t startTagLength = static_cast<uint32_t>(token_.length);
    // d. An empty-element tag is complete.
    if (token_.flags & kEmptyElementTag) {
        record.length = token_.length;
        SetTagLengths(record, startTagLength, 0);
        return;
    }
    // e.
    SetTagLengths(record, startTagLength, 0);
    PushOpen({scan_.nameFirst, scan_.nameLast + 1 - scan_.nameFirst, r});
}

void TreeBuilder::PushOpen(const OpenElement& open) {
    open_.push_back(open);
    if (countingOpenNames_) openNames_.Add(NameOf(open));
}

void TreeBuilder::PopOpen() {
    if (countingOpenNames_) openNames_.Remove(NameOf(open_.back()));
    open_.pop_back();
}

// Searching the stack for a name that is not there costs its whole depth; once that
// happens on a deep stack, the counts answer such searches at once from then on.
bool TreeBuilder::MayBeOpen(std::u16string_view endName) {
    constexpr size_t kShallow = 16;
    if (!countingOpenNames_) {
        if (open_.size() <= kShallow) return true;
        countingOpenNames_ = true;
        for (const OpenElement& open : open_) openNames_.Add(NameOf(open));
    }
    return openNames_.MayMatch(endName);
}

void TreeBuilder::OnEndTag() {
    std::u16string_view name = scan_.Name();
    for (size_t depth = MayBeOpen(name) ? open_.size() : 0; depth-- > 0;) {
        const OpenElement& open = open_[depth];
        if (!NameMatches(name, NameOf(open))) continue;
        // a.
        ElementRecord& e = index_[open.position];
        e.length = token_.start + token_.length - e.start;
        SetTagLengths(e, StartTagLength(e), static_cast<uint32_t>(token_.length));
        while (open_.size() > depth + 1) CloseUnended(token_.start + 1);
        PopOpen();
        return;
    }
    // b.
    MarkProblem();
    if (ReportHasRoom(report_))
        AddReportEntry(report_, u"lone_end_tag",
                       {{u"tagname", name}, {u"offset", static_cast<int64_t>(token_.start)}});
}

void TreeBuilder::CloseUnended(int32_t closedAt) {
    index_[0].flags |= kNotWellFormedBit;
    const OpenElement open = open_.back();
    int32_t parent = open_.size() > 1 ? open_[open_.size() - 2].position : 0;
    ElementRecord& u = index_[open.position];
    u.length = static_cast<int32_t>(StartTagLength(u));
    SetTagLengths(u, StartTagLength(u), 0);
    u.flags |= kUnendedBit;
    if (u.flags & kProblemBit) {
        u.flags &= ~kProblemBit;
        index_[parent].flags |= kProblemBit;
    }
    // The children follow u at its own level. u is the last child of its parent, as
    // everything opened after it lies inside it.
    if (u.firstChild) {
        int32_t firstMoved = u.firstChild;
        ElementRecord& moved = index_[firstMoved];
        int32_t lastMoved = moved.previous;
        moved.flags &= ~kFirstChildBit;
        moved.previous = open.position;
        u.next = firstMoved;
        u.firstChild = 0;
        index_[index_[parent].firstChild].previous = lastMoved;
        childrenMoved_ = true;
    }
    if (ReportHasRoom(report_))
        AddReportEntry(report_, u"unended_start_tag",
                       {{u"tagname", NameOf(open)},
                        {u"offset", static_cast<int64_t>(u.start)},
                        {u"offset2", static_cast<int64_t>(closedAt)}});
    PopOpen();
}

// Every parent precedes its children in position order, so one pass over the records sets
// each child's parent and level from the links.
void TreeBuilder::FixParentsAndLevels() {
    for (int32_t p = 0; p < count_; ++p) {
        uint32_t level = p == 0 ? 0 : ((index_[p].flags & kLevelMask) + 1) & kLevelMask;
        for (int32_t c = index_[p].firstChild; c; c = index_[c].next) {
            ElementRecord& child = index_[c];
            child.parent = p;
            child.flags = (child.flags & ~kLevelMask) | level;
        }
    }
}

}  // namespace

bool ParseDocument(std::u16string_view text, ElementIndex& index, int32_t& elementsInUse,
                   std::u16string& report) {
    elementsInUse = 1;
    // Offsets are 32-bit; a longer text is indexed only up to that limit.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2))
        text = text.substr(0, std::numeric_limits<int32_t>::max() / 2);
    int32_t wanted = static_cast<int32_t>(text.size() / 64) + 8;
    if (index.Size() < wanted) index.Grow(wanted);
    index[0] = ElementRecord{};
    if (text.empty()) return false;
    int32_t first = TreeBuilder(text, index, elementsInUse, report).Build();
    ElementRecord& document = index[0];
    document.length = static_cast<int32_t>(text.size());
    if (first) {
        document.firstChild = first;
        if (index[first].next) AddReportEntry(report, u"root_has_sibling");
    } else {
        AddReportEntry(report, u"no_root_element");
    }
    return !(document.flags & kNotWellFormedBit) && document.firstChild && !index[document.firstChild].next;
}

}  // namespace xml
