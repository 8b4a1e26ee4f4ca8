// CXmlDocument: one XML text held as UTF-16, an index of its elements and a position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace xml {
class ElementIndex;
struct ElementRecord;
}  // namespace xml

class CXmlDocument {
public:
    CXmlDocument();
    ~CXmlDocument();
    bool LoadFile(const char16_t* path);    // a system (backslash) path
    bool SetDocText(const char16_t* text);  // null: empty text
    bool FindElement(const char16_t* name = nullptr);
    bool EnterElement();
    bool LeaveElement();
    std::u16string GetElementName() const;
    std::u16string GetAttribute(const char16_t* name) const;
    const std::u16string& GetResultReport() const;  // the ResultReport text

private:
    bool Parse();
    const xml::ElementRecord& Record(int32_t position) const;

    std::u16string text_;
    std::u16string resultReport_;
    int32_t parent_ = 0;         // element whose children are walked; 0 = the top level
    int32_t current_ = 0;        // element the document is on; 0 = none
    int32_t child_ = 0;          // position inside current, restored by EnterElement
    int32_t elementsInUse_ = 0;  // counting record 0
    int32_t currentKind_ = 0;    // 1 when current is an element
    uint32_t flags_ = 0;         // byte order mark of the loaded file
    std::unique_ptr<xml::ElementIndex> elementIndex_;
};
