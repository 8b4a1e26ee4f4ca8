// Parsing speed: CXmlDocument building its element index against pugixml's default parse,
// on three generated 10 MB documents, measured in one run. Prints MB/s and the ratio.
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/text/Text.h"
#include "ui/xml/XmlDocument.h"

namespace {

constexpr size_t kTargetBytes = 10u << 20;
constexpr int kRounds = 11;

// A skin as the loader sees one: nested groups of controls with a few attributes each,
// indentation, comments and some text.
std::string SkinLikeDocument() {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skin Width=\"320\" Height=\"240\" FPSInterval=\"40\">\n";
    for (int group = 0; out.size() < kTargetBytes; ++group) {
        out += "  <!-- group " + std::to_string(group) + " -->\n  <Group Name=\"g" + std::to_string(group) +
               "\">\n";
        for (int i = 0; i < 8; ++i) {
            std::string n = std::to_string(i);
            out += "    <Button Name=\"b" + n + "\" Rect=\"" + n +
                   ",10,60,40\" NormalImage=\"0,0,0,50,30\" "
                   "DownImage=\"0,50,0,100,30\"/>\n";
            out += "    <Label Name=\"l" + n +
                   "\" Rect=\"0,0,100,20\" Color=\"#FFFFFF\" Align=\"center\">Title " + n + "</Label>\n";
        }
        out +=
            "    <List Name=\"File\" Rect=\"0,40,320,200\">\n      <Column Width=\"200\"/>\n      <Column Width=\"120\"/>\n    </List>\n";
        out += "  </Group>\n";
    }
    out += "</Skin>\n";
    return out;
}

// A skin as a Chinese user's card names it: labels and list captions in Chinese, text
// that is written with character and entity references, as skin editors do for quotes,
// ampersands and characters outside the file's code page.
std::string ChineseSkinDocument() {
    static const char* const kTitles[] = {
        "播放列表", "正在播放：月亮代表我的心", "专辑 &amp; 歌手", "音量", "时长: 00:00", "文件夹"};
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skin Width=\"480\" Height=\"272\" FPSInterval=\"40\">\n";
    for (int group = 0; out.size() < kTargetBytes; ++group) {
        out += "  <!-- 第 " + std::to_string(group) + " 组 -->\n  <Group Name=\"组" + std::to_string(group) +
               "\">\n";
        for (int i = 0; i < 8; ++i) {
            const std::string n = std::to_string(i);
            const std::string title = kTitles[(group + i) % 6];
            out += "    <Label Name=\"标签" + n + "\" Rect=\"0," + n +
                   "0,200,20\" Color=\"#FFFFFF\" Text=\"" + title + " &#x300A;" + n + "&#x300B;\">" + title +
                   " &lt;&#27468;&#26354;&gt; &quot;" + n + "&quot;</Label>\n";
            out +=
                "    <Button Name=\"按钮" + n + "\" Rect=\"" + n +
                ",10,60,40\" NormalImage=\"0,0,0,50,30\" Tip=\"&#25773;&#25918; &amp; &#26242;&#20572;\"/>\n";
        }
        out += "    <ScrollLabel Name=\"滚动\" Rect=\"0,250,480,272\">&#x6B22;&#x8FCE;&#x4F7F;&#x7528; " +
               std::string(kTitles[group % 6]) + " &apos;Cadenza2&apos;</ScrollLabel>\n  </Group>\n";
    }
    out += "</Skin>\n";
    return out;
}

// Elements carrying twenty attributes each, some with references in their values.
std::string AttributeDenseDocument() {
    std::string out = "<data>\n";
    for (int row = 0; out.size() < kTargetBytes; ++row) {
        out += "<row";
        for (int a = 0; a < 20; ++a) {
            out += " a" + std::to_string(a) + "=\"";
            out += (a % 5 == 0) ? "x &lt; y &amp; z" : std::to_string(row * 31 + a);
            out += "\"";
        }
        out += "/>\n";
    }
    out += "</data>\n";
    return out;
}

// Best time of each parse over the rounds; the parses alternate within each round so that
// load from elsewhere on the machine falls on all of them alike.
template <size_t N>
void BestSeconds(const std::function<void()> (&parses)[N], double (&best)[N]) {
    for (double& b : best) b = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < N; ++k) {
            auto start = std::chrono::steady_clock::now();
            parses[k]();
            std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            best[k] = std::min(best[k], elapsed.count());
        }
    }
}

void Compare(const char* label, const std::string& utf8) {
    std::u16string utf16 = Utf8ToUtf16(utf8);
    double megabytes = static_cast<double>(utf8.size()) / (1 << 20);

    CXmlDocument doc;
    pugi::xml_document fromUtf8, fromUtf16;
    bool ok[3] = {};
    const std::function<void()> parses[3] = {
        [&] { ok[0] = doc.SetDocText(utf16.c_str()); },
        [&] {
            ok[1] = fromUtf8.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
        },
        [&] {
            ok[2] = fromUtf16.load_buffer(utf16.data(), utf16.size() * sizeof(char16_t), pugi::parse_default,
                                          pugi::encoding_utf16_le);
        },
    };
    double seconds[3];
    BestSeconds(parses, seconds);
    auto rate = [&](int k) { return megabytes / seconds[k]; };
    std::printf(
        "%-16s %5.1f MB  CXmlDocument %6.0f MB/s%s | pugixml from UTF-8 %6.0f MB/s%s, ratio %.2f"
        " | pugixml from UTF-16 %6.0f MB/s%s, ratio %.2f\n",
        label, megabytes, rate(0), ok[0] ? "" : " (not well-formed)", rate(1), ok[1] ? "" : " (failed)",
        seconds[1] / seconds[0], rate(2), ok[2] ? "" : " (failed)", seconds[2] / seconds[0]);
}

}  // namespace

int main() {
    std::printf(
        "Best of %d rounds; MB of the UTF-8 text.\n"
        "CXmlDocument: SetDocText from UTF-16 text, building the element index.\n"
        "pugixml: default parse, from the same text as UTF-8 and as UTF-16 (little-endian).\n"
        "ratio = CXmlDocument speed / pugixml speed.\n",
        kRounds);
    Compare("skin-like", SkinLikeDocument());
    Compare("attribute-dense", AttributeDenseDocument());
    Compare("Chinese skin", ChineseSkinDocument());
    return 0;
}
