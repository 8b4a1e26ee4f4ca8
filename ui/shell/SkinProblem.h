// What the XML reader has to say about a skin file that cannot be used.
#pragma once

#include <string>

// The XML reader's first complaint in its report: the first entry ("<word attr=.../>")
// that is not one of the notes every load makes (what was read, how it was converted).
std::u16string FirstReportEntry(const std::u16string& report);
