#include "ui/xml/XmlDocument.h"

#include <string_view>

#include "platform/Text.h"
#include "ui/xml/ElementIndex.h"
#include "ui/xml/XmlEntities.h"
#include "ui/xml/XmlParser.h"
#include "ui/xml/XmlTagText.h"
#include "ui/xml/XmlTextFile.h"

using xml::ElementRecord;

namespace {

std::u16string_view ViewOf(const char16_t* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

CXmlDocument::CXmlDocument() : elementIndex_(std::make_unique<xml::ElementIndex>()) { SetDocText(nullptr); }

CXmlDocument::~CXmlDocument() = default;

bool CXmlDocument::LoadFile(const char16_t* path) {
    resultReport_.clear();
    bool read = xml::ReadTextFile(path, text_, &resultReport_, &flags_);
    bool parsed = Parse();
    return read && parsed;
}

bool CXmlDocument::SetDocText(const char16_t* text) {
    if (text) {
        text_.assign(text, WideLength(text));
    } else {
        // No text: its storage and the index pages go as well.
        std::u16string().swap(text_);
        elementIndex_->Release();
    }
    resultReport_.clear();
    return Parse();
}

bool CXmlDocument::Parse() {
    parent_ = 0;
    current_ = 0;
    child_ = 0;
    currentKind_ = 0;
    return xml::ParseDocument(text_, *elementIndex_, elementsInUse_, resultReport_);
}

const ElementRecord& CXmlDocument::Record(int32_t position) const { return (*elementIndex_)[position]; }

bool CXmlDocument::FindElement(const char16_t* name) {
    // 1.
    if (elementsInUse_ <= 1) return false;
    std::u16string_view wanted = ViewOf(name);
    // 2. Paths from the root are not supported.
    if (!wanted.empty() && wanted[0] == u'/') return false;
    // 3., 4.
    int32_t candidate = current_ ? Record(current_).next : Record(parent_).firstChild;
    for (; candidate; candidate = Record(candidate).next) {
        if (wanted.empty() || xml::NameMatches(xml::ReadTagName(text_, Record(candidate).start), wanted)) break;
    }
    if (!candidate) return false;
    // 5.
    current_ = candidate;
    child_ = 0;
    parent_ = Record(candidate).parent;
    currentKind_ = 1;
    return true;
}

bool CXmlDocument::EnterElement() {
    if (current_ == 0 || currentKind_ != 1) return false;
    parent_ = current_;
    current_ = child_;
    child_ = 0;
    currentKind_ = current_ ? 1 : 0;
    return true;
}

bool CXmlDocument::LeaveElement() {
    if (parent_ == 0) return false;
    child_ = current_;
    current_ = parent_;
    parent_ = Record(current_).parent;
    currentKind_ = 1;
    return true;
}

std::u16string CXmlDocument::GetElementName() const {
    if (current_ == 0) return {};
    return std::u16string(xml::ReadTagName(text_, Record(current_).start));
}

std::u16string CXmlDocument::GetAttribute(const char16_t* name) const {
    if (!name || current_ == 0) return {};
    std::u16string_view value;
    if (!xml::FindAttributeValue(text_, Record(current_).start + 1, name, xml::NameMatches, value)) return {};
    return xml::DecodeReferences(value.data(), value.size());
}

const std::u16string& CXmlDocument::GetResultReport() const { return resultReport_; }
