#include "plugin/TagText.h"

#include <cstring>
#include <vector>

#include "platform/text/Text.h"

namespace {

// The system's multibyte code page, as iconv names it.
constexpr const char* kSystemCodePage = "UTF-8";

// The value converted from UTF-8 to the system code page, or the value itself when the
// conversion is not complete and reversible.
std::string SystemCodePageText(const AvApi& api, const char* value) {
    std::string original(value);
    iconv_t converter = api.iconv_open(kSystemCodePage, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return original;
    // Four bytes per input byte is room for any target code page.
    std::vector<char> work(original.size() * 4 + 4);
    char* in = original.data();
    size_t inLeft = original.size();
    char* out = work.data();
    size_t outLeft = work.size();
    size_t irreversible = api.iconv(converter, &in, &inLeft, &out, &outLeft);
    api.iconv_close(converter);
    if (irreversible != 0 || inLeft != 0) return original;
    return std::string(work.data(), out);
}

}  // namespace

std::u16string WideTagText(const AvApi& api, const char* value) {
    if (!value) return {};
    std::string narrow = SystemCodePageText(api, value);
    int units = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, nullptr, 0);
    if (units <= 1) return {};
    std::u16string wide(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, wide.data(), units);
    wide.resize(static_cast<size_t>(units) - 1);  // the terminator
    if (wide.size() > kMaxTagUnits) {
        size_t keep = kMaxTagUnits;
        // Never cut a surrogate pair in two.
        if (wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF) --keep;
        wide.resize(keep);
    }
    return wide;
}
