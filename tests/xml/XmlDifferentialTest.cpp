// The reader against pugixml on the XML files the installed packages ship: for every file
// pugixml parses without error, walking it with FindElement/EnterElement/LeaveElement must
// give the same element names, nesting and attribute values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "ui/xml/XmlDocument.h"
#include "ui/xml/XmlEntities.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxFiles = 3000;
constexpr uintmax_t kMaxFileBytes = 1 << 20;

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    auto options = fs::directory_options::skip_permission_denied;
    for (fs::recursive_directory_iterator it("/usr/share", options, error), end; it != end;
         it.increment(error)) {
        if (error) break;
        const fs::directory_entry& entry = *it;
        std::string extension = entry.path().extension().string();
        if (extension != ".xml" && extension != ".svg" && extension != ".xsl" && extension != ".xsd")
            continue;
        if (!entry.is_regular_file(error) || entry.file_size(error) > kMaxFileBytes || error) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxFiles) files.resize(kMaxFiles);
    return files;
}

// Classes of difference that are not faults of either side, counted and printed.
struct Tally {
    int compared = 0;
    int notWellFormed = 0;        // pugixml reports an error: not part of the comparison
    int unconvertedEncoding = 0;  // declared encodings pugixml reads as UTF-8
    int htmlEntityValues = 0;     // attribute values with HTML entity names, which only we decode
    int longReferences = 0;       // character references longer than the 9 characters we read
    int severalRoots = 0;         // pugixml accepts fragments; we index them but report them
};

bool HasHtmlOnlyEntity(const std::string& value) {
    for (size_t at = value.find('&'); at != std::string::npos; at = value.find('&', at + 1)) {
        size_t semicolon = value.find(';', at);
        if (semicolon == std::string::npos) return false;
        std::u16string name = Utf8ToUtf16(value.substr(at + 1, semicolon - at - 1));
        if (name.size() <= 9 && xml::LookUpEntity(name) != 0) return true;
    }
    return false;
}

class Walker {
public:
    Walker(CXmlDocument& doc, Tally& tally, std::vector<std::string>& faults, const std::string& file)
        : doc_(doc), tally_(tally), faults_(faults), file_(file) {}

    // Compares the element children of node with the document's children at its level.
    void CompareChildren(const pugi::xml_node& node, const std::string& path) {
        int index = 0;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            std::string where = path + "/" + child.name() + "[" + std::to_string(index++) + "]";
            if (!doc_.FindElement(nullptr)) return Fault(where, "element missing");
            std::u16string name = doc_.GetElementName();
            if (name != Utf8ToUtf16(child.name())) return Fault(where, "name " + Utf16ToUtf8(name));
            CompareAttributes(child, where);
            if (!doc_.EnterElement()) return Fault(where, "cannot enter");
            CompareChildren(child, where);
            if (!doc_.LeaveElement()) return Fault(where, "cannot leave");
        }
        if (doc_.FindElement(nullptr)) Fault(path, "extra element " + Utf16ToUtf8(doc_.GetElementName()));
    }

    bool failed() const { return failed_; }

private:
    void CompareAttributes(const pugi::xml_node& element, const std::string& where) {
        std::vector<std::string> seen;
        for (pugi::xml_attribute attribute : element.attributes()) {
            std::string name = attribute.name();
            // A repeated name: the first one is what GetAttribute gives.
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
            seen.push_back(name);
            std::u16string ours = doc_.GetAttribute(Utf8ToUtf16(name).c_str());
            std::u16string theirs = Utf8ToUtf16(attribute.value());
            if (ours == theirs) continue;
            if (HasHtmlOnlyEntity(attribute.value())) {
                ++tally_.htmlEntityValues;
                continue;
            }
            if (ours.find(u"&#") != std::u16string::npos && theirs.find(u"&#") == std::u16string::npos) {
                ++tally_.longReferences;
                continue;
            }
            Fault(where + "@" + name, "value \"" + Utf16ToUtf8(ours) + "\" vs \"" + attribute.value() + "\"");
        }
    }

    void Fault(const std::string& where, const std::string& what) {
        failed_ = true;
        if (faults_.size() < 20) faults_.push_back(file_ + " " + where + ": " + what);
    }

    CXmlDocument& doc_;
    Tally& tally_;
    std::vector<std::string>& faults_;
    std::string file_;
    bool failed_ = false;
};

bool PugixmlConvertsEncoding(const pugi::xml_document& document) {
    pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration) return true;
    std::string encoding = declaration.attribute("encoding").value();
    std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return encoding.empty() || encoding == "utf-8" || encoding == "utf-16" || encoding == "iso-8859-1" ||
           encoding == "latin1";
}

TEST(XmlDifferential, InstalledXmlFilesReadAsPugixmlReadsThem) {
    std::vector<fs::path> files = CorpusFiles();
    Tally tally;
    std::vector<std::string> faults;
    int mismatchedFiles = 0;
    for (const fs::path& file : files) {
        pugi::xml_document reference;
        // Without end-of-line and white-space conversion attribute values stay as written,
        // apart from references: this reader does not normalise attribute values either.
        unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration;
        if (!reference.load_file(file.c_str(), options)) {
            ++tally.notWellFormed;
            continue;
        }
        if (!PugixmlConvertsEncoding(reference)) {
            ++tally.unconvertedEncoding;
            continue;
        }
        CXmlDocument doc;
        std::u16string path = SystemPathOf(file.string());
        bool loaded = doc.LoadFile(path.c_str());
        Walker walker(doc, tally, faults, file.string());
        int roots = 0;
        for (pugi::xml_node child : reference.children()) roots += child.type() == pugi::node_element;
        // Several top-level elements are no document to us: the load says false and the
        // report says why, yet every element is still navigable.
        bool severalRoots =
            roots > 1 && doc.GetResultReport().find(u"<root_has_sibling/>") != std::u16string::npos;
        if (severalRoots) ++tally.severalRoots;
        if (loaded == severalRoots) {
            if (faults.size() < 20)
                faults.push_back(file.string() + ": LoadFile " + (loaded ? "true" : "false") + ", " +
                                 Utf16ToUtf8(doc.GetResultReport()));
            ++mismatchedFiles;
            continue;
        }
        walker.CompareChildren(reference, "");
        ++tally.compared;
        if (walker.failed()) ++mismatchedFiles;
    }
    std::printf(
        "files found %zu, compared %d, not well-formed %d, encodings pugixml does not convert %d; "
        "documents with several top-level elements %d; attribute values with HTML-only entities %d, "
        "with long character references %d\n",
        files.size(), tally.compared, tally.notWellFormed, tally.unconvertedEncoding, tally.severalRoots,
        tally.htmlEntityValues, tally.longReferences);
    for (const std::string& fault : faults) std::printf("  %s\n", fault.c_str());
    EXPECT_GE(tally.compared, 200) << "too few files to compare";
    EXPECT_EQ(mismatchedFiles, 0);
}

}  // namespace
