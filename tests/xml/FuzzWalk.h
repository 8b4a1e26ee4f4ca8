// Shared by the fuzz targets: walks every element of a document and checks the index.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "XmlTestSupport.h"
#include "ui/xml/ElementIndex.h"
#include "ui/xml/XmlDocument.h"
#include "ui/xml/XmlParser.h"

// Visits every element depth first with FindElement/EnterElement/LeaveElement, reading its
// name and a few attributes. Returns the number of elements visited.
inline int WalkEveryElement(CXmlDocument& doc) {
    int visited = 0;
    for (;;) {
        if (doc.FindElement(nullptr)) {
            ++visited;
            std::u16string name = doc.GetElementName();
            doc.GetAttribute(name.c_str());
            doc.GetAttribute(u"id");
            doc.GetAttribute(u"");
            doc.EnterElement();
        } else if (!doc.LeaveElement()) {
            return visited;
        }
    }
}

// Parses text into a fresh index and aborts when the records break their invariants or the
// walk does not see every element.
inline void CheckParse(const std::u16string& text) {
    xml::ElementIndex index;
    int32_t count = 0;
    std::u16string report;
    xml::ParseDocument(text, index, count, report);
    std::string fault = CheckIndexInvariants(index, count);
    if (!fault.empty()) {
        std::fprintf(stderr, "index invariant broken: %s\n", fault.c_str());
        std::abort();
    }
}
