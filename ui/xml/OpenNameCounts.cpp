#include "ui/xml/OpenNameCounts.h"

#include "ui/xml/XmlTagText.h"

namespace xml {

namespace {

// Polynomial hash modulo the Mersenne prime 2^61 - 1, built one unit at a time so that
// every prefix of a name gets its key in one pass.
constexpr uint64_t kModulus = (uint64_t{1} << 61) - 1;
constexpr uint64_t kBase = 0x1F3D5B79A3C1ull % kModulus;

uint64_t Step(uint64_t hash, char16_t unit) {
    unsigned __int128 product = static_cast<unsigned __int128>(hash) * kBase + unit + 1;
    uint64_t folded = static_cast<uint64_t>(product & kModulus) + static_cast<uint64_t>(product >> 61);
    return folded >= kModulus ? folded - kModulus : folded;
}

uint64_t KeyOf(uint64_t hash, size_t length) {
    return hash ^ (static_cast<uint64_t>(length) * 0x9E3779B97F4A7C15ull);
}

}  // namespace

void OpenNameCounts::Change(std::u16string_view openName, int32_t delta) {
    // An end-tag name N is accepted when it is the open name itself or a prefix of it that
    // the open name continues with one of " =/[]".
    uint64_t hash = 0;
    for (size_t k = 0;; ++k) {
        if (k == openName.size() || IsNameArgumentEnd(openName[k])) {
            auto it = counts_.try_emplace(KeyOf(hash, k), 0).first;
            it->second += delta;
            if (it->second == 0) counts_.erase(it);
        }
        if (k == openName.size()) break;
        hash = Step(hash, openName[k]);
    }
}

bool OpenNameCounts::MayMatch(std::u16string_view endName) const {
    uint64_t hash = 0;
    for (char16_t unit : endName) hash = Step(hash, unit);
    return counts_.count(KeyOf(hash, endName.size())) != 0;
}

}  // namespace xml
