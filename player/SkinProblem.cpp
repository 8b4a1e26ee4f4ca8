/*
 * Finds out why a skin failed by loading it again and testing in order: file present, XML
 * readable, LatticeUI element, Application element inside it. The first failed test decides the
 * text. When all pass, the window or display is blamed, so a call makes sense only after a skin
 * has already failed.
 */
#include "player/SkinProblem.h"

#include <string_view>

#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "ui/xml/XmlDocument.h"

namespace {

// The reader's first complaint: the first entry of its report, "<word attr="value" .../>",
// that is not one of the notes every load makes (what was read, how it was converted).
std::u16string FirstReportEntry(const std::u16string& report) {
    static constexpr std::u16string_view kNotes[] = {u"read", u"converted_to", u"bom", u"endian_swap",
                                                     u"utf8_detection"};
    size_t start = report.find(u'<');
    while (start != std::u16string::npos) {
        const size_t end = report.find(u"/>", start);
        if (end == std::u16string::npos) return {};
        const std::u16string entry = report.substr(start, end + 2 - start);
        // The word ends at a space or at the closing slash: both <bom/> and <bom a="1"/> give
        // "bom". The entry contains "/>", so a stop is always found.
        const size_t wordEnd = entry.find_first_of(u" /", 1);
        const std::u16string_view word = std::u16string_view(entry).substr(1, wordEnd - 1);
        bool note = false;
        for (std::u16string_view n : kNotes) note = note || word == n;
        if (!note) return entry;
        start = report.find(u'<', end);
    }
    return {};
}

}  // namespace

std::string SkinLoadProblem(const std::u16string& skinPath) {
    const std::string name = HostPathOf(skinPath);
    if (GetFileAttributesW(skinPath.c_str()) == 0xFFFFFFFFu) return name + ": not found";
    CXmlDocument document;
    const bool loaded = document.LoadFile(skinPath.c_str());
    // Taken even after a successful load, because the last message below quotes it too.
    const std::u16string entry = FirstReportEntry(document.GetResultReport());
    if (!loaded) {
        return name + ": cannot be read as XML" + (entry.empty() ? "" : ": " + Utf16ToUtf8(entry));
    }
    if (!document.FindElement(u"LatticeUI")) return name + ": has no LatticeUI element";
    // Moves the search inside LatticeUI, so the next lookup concerns its children.
    document.EnterElement();
    if (!document.FindElement(u"Application")) return name + ": has no Application element in LatticeUI";
    return name + ": the window or the display cannot be set up" +
           (entry.empty() ? "" : " (" + Utf16ToUtf8(entry) + ")");
}
