// Fuzz target: any text given to SetDocText parses, navigates and decodes safely.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzWalk.h"
#include "ui/xml/XmlEntities.h"
#include "ui/xml/XmlTextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks how the rest becomes UTF-16: byte by byte (markup-dense) or in
    // little-endian pairs (any unit, surrogates included).
    std::u16string text;
    if (data[0] & 1) {
        for (size_t i = 1; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    } else {
        for (size_t i = 1; i < size; ++i) text += static_cast<char16_t>(data[i]);
    }
    CheckParse(text);
    xml::DecodeReferences(text.data(), text.size());
    xml::SniffDeclaredEncoding(text);

    std::u16string terminated = text.substr(0, text.find(u'\0'));
    CXmlDocument doc;
    doc.SetDocText(terminated.c_str());
    int visited = WalkEveryElement(doc);
    xml::ElementIndex index;
    int32_t count = 0;
    std::u16string report;
    xml::ParseDocument(terminated, index, count, report);
    if (visited != count - 1 || report != doc.GetResultReport()) {
        std::fprintf(stderr, "walk saw %d of %d elements\n", visited, count - 1);
        std::abort();
    }
    return 0;
}
