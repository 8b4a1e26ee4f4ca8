/*
 * Walks the report entry by entry, compares the word after each "<" with the list of notes, and
 * returns the first entry not on it, or an empty string when there is none or an entry is not
 * closed.
 */
#include "ui/shell/SkinProblem.h"

#include <string_view>

std::u16string FirstReportEntry(const std::u16string& report) {
    static constexpr std::u16string_view kNotes[] = {u"read", u"converted_to", u"bom", u"endian_swap",
                                                     u"utf8_detection"};
    size_t start = report.find(u'<');
    while (start != std::u16string::npos) {
        const size_t end = report.find(u"/>", start);
        if (end == std::u16string::npos) return {};
        std::u16string entry = report.substr(start, end + 2 - start);
        const size_t wordEnd = entry.find_first_of(u" /", 1);
        // In "<bom/>" the slash is at 4, so the word is the 3 characters from 1.
        const std::u16string_view word = std::u16string_view(entry).substr(1, wordEnd - 1);
        bool note = false;
        for (std::u16string_view n : kNotes) note = note || word == n;
        if (!note) return entry;
        start = report.find(u'<', end);
    }
    return {};
}
