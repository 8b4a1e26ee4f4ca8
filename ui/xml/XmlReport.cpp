/*
 * Keeps the report as one flat string of entries and changes it in place. Values pass through
 * EscapeText, which replaces ">", so a "/>" in the string marks the end of an entry. FindEntry,
 * UpdateReportEntry and AppendReportEntries depend on this to cut the string into entries; words
 * and attribute names are written as given and must not contain it.
 */
#include "ui/xml/XmlReport.h"

#include "platform/text/Text.h"
#include "ui/xml/XmlEntities.h"

namespace xml {

ReportAttribute::ReportAttribute(std::u16string_view n, int64_t number)
    : name(n), value(WideFromInt(number)) {}

namespace {

void AppendAttribute(std::u16string& out, const ReportAttribute& attribute) {
    out += u' ';
    out += attribute.name;
    out += u"=\"";
    out += EscapeText(attribute.value, true);
    out += u'"';
}

// Offset of the first entry written with this word, npos when there is none.
size_t FindEntry(const std::u16string& report, std::u16string_view word) {
    size_t at = 0;
    while (at < report.size()) {
        size_t end = report.find(u"/>", at);
        if (end == std::u16string::npos) return std::u16string::npos;
        std::u16string_view entry(report.data() + at, end - at);
        // The character after the word must be a space or the entry's end, so a search for
        // "unended" passes over an "unended_start_tag" entry.
        if (entry.size() > word.size() && entry[0] == u'<' && entry.substr(1, word.size()) == word &&
            (entry.size() == word.size() + 1 || entry[word.size() + 1] == u' '))
            return at;
        at = end + 2;
    }
    return std::u16string::npos;
}

}  // namespace

void AddReportEntry(std::u16string& report, std::u16string_view word,
                    std::initializer_list<ReportAttribute> attributes) {
    // Only the size before the entry counts: at 999 characters a whole entry is still written, so
    // the report can end up longer than kReportLimit.
    if (!ReportHasRoom(report)) return;
    report += u'<';
    report += word;
    for (const ReportAttribute& attribute : attributes) AppendAttribute(report, attribute);
    report += u"/>";
}

void UpdateReportEntry(std::u16string& report, std::u16string_view word, const ReportAttribute& attribute) {
    if (!ReportHasRoom(report)) return;
    size_t entry = FindEntry(report, word);
    if (entry == std::u16string::npos) return;
    size_t end = report.find(u"/>", entry);
    // Values are escaped, so ' name="' can only be the start of an attribute.
    std::u16string key = u" ";
    key += attribute.name;
    key += u"=\"";
    size_t at = report.find(key, entry);
    // The search does not stop at this entry, so a match beyond end belongs to a later one and
    // counts as absent.
    if (at != std::u16string::npos && at < end) {
        size_t valueStart = at + key.size();
        size_t valueEnd = report.find(u'"', valueStart);
        report.replace(valueStart, valueEnd - valueStart, EscapeText(attribute.value, true));
        return;
    }
    std::u16string added;
    AppendAttribute(added, attribute);
    report.insert(end, added);
}

void AppendReportEntries(std::u16string& report, std::u16string_view entries) {
    size_t at = 0;
    while (at < entries.size()) {
        size_t end = entries.find(u"/>", at);
        if (end == std::u16string_view::npos) return;
        if (ReportHasRoom(report)) report.append(entries.substr(at, end + 2 - at));
        at = end + 2;
    }
}

}  // namespace xml
