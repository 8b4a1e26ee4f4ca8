#include "plugin/TagText.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/text/Text.h"

namespace {

// The system's multibyte code page, as iconv names it.
constexpr const char* kSystemCodePage = "UTF-8";
constexpr unsigned kDefaultTagCodePage = 936;

// Converts all of bytes from one iconv encoding to another; false when any byte is not
// valid in the source or has no form in the target.
bool Convert(const AvApi& api, const char* to, const char* from, const std::string& bytes, std::string* out) {
    iconv_t converter = api.iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    std::string input = bytes;
    // Four bytes per input byte is room for any target code page.
    std::vector<char> work(input.size() * 4 + 4);
    char* in = input.data();
    size_t inLeft = input.size();
    char* cursor = work.data();
    size_t outLeft = work.size();
    const size_t irreversible = api.iconv(converter, &in, &inLeft, &cursor, &outLeft);
    api.iconv_close(converter);
    if (irreversible != 0 || inLeft != 0) return false;
    out->assign(work.data(), cursor);
    return true;
}

std::string IconvNameOf(unsigned codePage) {
    // GBK's superset: every GBK text reads the same, and the rest of the standard too.
    if (codePage == 936) return "GB18030";
    return "CP" + std::to_string(codePage);
}

// bytes read in a legacy code page; false when they are not valid there.
bool LegacyText(const AvApi& api, unsigned codePage, const std::string& bytes, std::u16string* text) {
    std::string utf8;
    if (!Convert(api, "UTF-8", IconvNameOf(codePage).c_str(), bytes, &utf8)) return false;
    bool ok = false;
    *text = Utf8ToUtf16(utf8, &ok);
    return ok;
}

std::u16string Latin1Text(const std::string& bytes) {
    std::u16string text;
    for (char c : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
    return text;
}

// Text that FFmpeg read as Latin-1 holds no unit above U+00FF, and one above U+007F at least
// (plain ASCII reads the same in every code page).
bool LooksReadAsLatin1(const std::u16string& text) {
    bool high = false;
    for (char16_t unit : text) {
        if (unit > 0xFF) return false;
        high = high || unit > 0x7F;
    }
    return high;
}

// The value read by the rule for ID3 bytes; false when it stays as FFmpeg gave it.
bool LegacyTagText(const AvApi& api, unsigned codePage, const std::string& value, std::u16string* text) {
    bool utf8 = false;
    const std::u16string asGiven = Utf8ToUtf16(value, &utf8);
    if (!utf8) {
        if (!LegacyText(api, codePage, value, text)) *text = Latin1Text(value);
        return true;
    }
    if (!LooksReadAsLatin1(asGiven)) return false;
    std::string bytes;
    for (char16_t unit : asGiven) bytes += static_cast<char>(unit);
    std::u16string decoded;
    // Fewer units than bytes: at least one character took more than one byte.
    if (!LegacyText(api, codePage, bytes, &decoded) || decoded.size() >= bytes.size()) return false;
    *text = std::move(decoded);
    return true;
}

// The value converted from UTF-8 to the system code page, or the value itself when the
// conversion is not complete and reversible.
std::string SystemCodePageText(const AvApi& api, const std::string& value) {
    std::string converted;
    return Convert(api, kSystemCodePage, "UTF-8", value, &converted) ? converted : value;
}

}  // namespace

unsigned TagCodePageSetting() {
    const char* setting = std::getenv("CADENZA2_TAG_CODEPAGE");
    if (!setting || !setting[0]) return kDefaultTagCodePage;
    char* end = nullptr;
    const unsigned long number = std::strtoul(setting, &end, 10);
    if (*end != '\0' || number > 65535) return kDefaultTagCodePage;
    return static_cast<unsigned>(number);
}

std::u16string WideTagText(const AvApi& api, const char* value, unsigned legacyCodePage) {
    if (!value) return {};
    std::u16string wide;
    if (legacyCodePage == 0 || !LegacyTagText(api, legacyCodePage, value, &wide)) {
        const std::string narrow = SystemCodePageText(api, value);
        const int units = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, nullptr, 0);
        if (units <= 1) return {};
        wide.assign(static_cast<size_t>(units), u'\0');
        MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, wide.data(), units);
        wide.resize(static_cast<size_t>(units) - 1);  // the terminator
    }
    if (wide.size() > kMaxTagUnits) {
        size_t keep = kMaxTagUnits;
        // Never cut a surrogate pair in two.
        if (wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF) --keep;
        wide.resize(keep);
    }
    return wide;
}
