#include "ui/xml/ElementIndex.h"

#include <algorithm>

namespace xml {

namespace {

std::unique_ptr<ElementRecord[]> NewPage(int32_t records) {
    return std::make_unique_for_overwrite<ElementRecord[]>(static_cast<size_t>(records));
}

}  // namespace

ElementIndex::ElementIndex() = default;
ElementIndex::~ElementIndex() = default;

void ElementIndex::Grow(int32_t n) {
    if (n <= size_) return;
    // At most one new page per step.
    int32_t b = size_ == 0 ? 0 : (size_ - 1) >> kPageShift;
    int32_t d = (n - 1) >> kPageShift;
    if (d > b + 1) {
        d = b + 1;
        n = (b + 2) * kPageSize;
    }
    // Room in the page table.
    if (d >= pageCapacity_) {
        int32_t capacity = 2 * (d + 2);
        auto table = std::make_unique<Page[]>(static_cast<size_t>(capacity));
        for (int32_t i = 0; i < pageCapacity_; ++i) table[i] = std::move(pages_[i]);
        pages_ = std::move(table);
        pageCapacity_ = capacity;
    }
    int32_t usedInB = size_ - b * kPageSize;
    // A partial last page becomes full before a page after it is added. An index
    // without pages counts as an empty page 0.
    if (d > b && usedInB < kPageSize) {
        Page full = NewPage(kPageSize);
        if (usedInB > 0) std::copy_n(pages_[b].get(), usedInB, full.get());
        pages_[b] = std::move(full);
    }
    // Page d with just the records needed.
    Page last = NewPage(n - d * kPageSize);
    if (d == b && usedInB > 0) std::copy_n(pages_[b].get(), usedInB, last.get());
    pages_[d] = std::move(last);
    size_ = n;
}

void ElementIndex::Release() {
    pages_.reset();
    pageCapacity_ = 0;
    size_ = 0;
}

}  // namespace xml
