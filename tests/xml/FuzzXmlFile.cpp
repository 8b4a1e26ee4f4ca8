// Fuzz target: any file's bytes load, convert, parse and navigate safely.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzWalk.h"
#include "platform/files/Paths.h"
#include "ui/xml/XmlTextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id keeps parallel fuzzers apart; each input overwrites the same file.
    static const std::string hostPath = "/tmp/c2-xml-fuzz-" + std::to_string(getpid()) + ".xml";
    static const std::u16string systemPath = SystemPathOf(hostPath);
    FILE* file = std::fopen(hostPath.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CXmlDocument doc;
    // The result is ignored on purpose: the walk must also end after a failed load.
    doc.LoadFile(systemPath.c_str());
    WalkEveryElement(doc);

    std::u16string text, report;
    uint32_t flags = 0;
    xml::ReadTextFile(systemPath.c_str(), text, &report, &flags);
    CheckParse(text);
    // Takes the raw input bytes, not the converted text, so malformed sequences reach the check.
    xml::PassesUtf8Check(data, size);
    std::remove(hostPath.c_str());
    return 0;
}
