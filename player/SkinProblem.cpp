#include "player/SkinProblem.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/xml/XmlDocument.h"

namespace {

// The first entry of the reader's report: "<word attr="value" .../>".
std::u16string FirstReportEntry(const std::u16string& report) {
  const size_t start = report.find(u'<');
  if (start == std::u16string::npos) return {};
  const size_t end = report.find(u"/>", start);
  return report.substr(start, end == std::u16string::npos ? std::u16string::npos : end + 2 - start);
}

}  // namespace

std::string SkinLoadProblem(const std::u16string& skinPath) {
  const std::string name = HostPathOf(skinPath);
  if (GetFileAttributesW(skinPath.c_str()) == 0xFFFFFFFFu) return name + ": not found";
  CXmlDocument document;
  const bool loaded = document.LoadFile(skinPath.c_str());
  const std::u16string entry = FirstReportEntry(document.GetResultReport());
  if (!loaded) {
    return name + ": cannot be read as XML" + (entry.empty() ? "" : ": " + Utf16ToUtf8(entry));
  }
  if (!document.FindElement(u"LatticeUI")) return name + ": has no LatticeUI element";
  document.EnterElement();
  if (!document.FindElement(u"Application")) return name + ": has no Application element in LatticeUI";
  return name + ": the window or the display cannot be set up" +
         (entry.empty() ? "" : " (" + Utf16ToUtf8(entry) + ")");
}
