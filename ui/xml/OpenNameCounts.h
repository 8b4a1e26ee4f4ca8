// Which end-tag names could match one of the open elements, answered without walking the
// stack: a stray end tag in a deep document then costs a look-up instead of a search.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace xml {

class OpenNameCounts {
public:
    // Counts every end-tag name that the open name accepts (see NameMatches).
    void Add(std::u16string_view openName) { Change(openName, 1); }
    void Remove(std::u16string_view openName) { Change(openName, -1); }
    // False only when no open name accepts endName; true may rarely be a hash collision,
    // which the caller's search of the stack then rules out.
    bool MayMatch(std::u16string_view endName) const;

private:
    void Change(std::u16string_view openName, int32_t delta);

    std::unordered_map<uint64_t, int32_t> counts_;  // key of a name prefix -> open names
};

}  // namespace xml
