// The diagnostic report: empty-element entries appended one after another, kept near
// 1000 characters.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace xml {

struct ReportAttribute {
    ReportAttribute(std::u16string_view n, std::u16string_view v) : name(n), value(v) {}
    ReportAttribute(std::u16string_view n, int64_t number);
    std::u16string_view name;
    std::u16string value;
};

// Entries are added only while the report holds fewer than this many characters.
constexpr size_t kReportLimit = 1000;

inline bool ReportHasRoom(const std::u16string& report) {
    return report.size() < kReportLimit;
}

// Appends "<word name="value" .../>", values escaped.
void AddReportEntry(std::u16string& report, std::u16string_view word,
                    std::initializer_list<ReportAttribute> attributes = {});
// Sets an attribute on the first entry with that word: replaces its value or adds it after
// the entry's last attribute. Nothing happens when there is no such entry.
void UpdateReportEntry(std::u16string& report, std::u16string_view word, const ReportAttribute& attribute);
// Appends the entries of another report one by one, each under the size rule.
void AppendReportEntries(std::u16string& report, std::u16string_view entries);

}  // namespace xml
