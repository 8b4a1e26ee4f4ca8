/*
 * Builds the pictures a test expects to see and counts where a screenshot departs from them.
 * Skin::Load parses skin.xml with regular expressions and loads its images; it has to succeed
 * before the drawing functions are used, since they fetch image 0 as the background. Composite and
 * SliderPicture paint blocks of the skin's images over a copy of that background, leaving out
 * key-coloured pixels. For text, TextMask renders the expected glyphs and ColourMask extracts the
 * pixels of one colour from the screen, and MaskDifference compares the two.
 */
#include "tests/support/SkinPictures.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "platform/gdi/Display.h"
#include "platform/gdi/Draw.h"
#include "tests/support/OffscreenSurface.h"
#include "tests/support/Png.h"

namespace e2e {

bool LoadPng(const std::string& path, Image* image) {
    const PixelImage rgb = ReadPng(path);
    if (rgb.width == 0) return false;
    image->width = rgb.width;
    image->height = rgb.height;
    image->px.resize(static_cast<size_t>(image->width) * image->height);
    for (size_t i = 0; i < image->px.size(); ++i) {
        const uint8_t* p = &rgb.bytes[3 * i];
        // The leading :: is needed: inside e2e the overload that takes a colour string hides the
        // global one.
        image->px[i] = ::Rgb565(p[0], p[1], p[2]);
    }
    return true;
}

namespace {

// Splits at commas, so "20,20,60,50" gives four numbers. Empty text gives an empty vector, and a
// field that doesn't start with a number counts as 0.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string field;
    while (std::getline(in, field, ',')) out.push_back(std::atoi(field.c_str()));
    return out;
}

}  // namespace

bool Skin::Load(const std::string& binDir) {
    std::ifstream in(binDir + "/skin.xml");
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    // Matches only self-closing elements whose first attribute is Name; other elements don't
    // become controls.
    const std::regex element(R"re(<(\w+)\s+Name="(\w+)"([^>]*)/>)re");
    const std::regex attribute(R"re((\w+)="([^"]*)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator();
         ++it) {
        // Elements that share a name share one map, so a later one overwrites equal attributes of
        // an earlier one.
        auto& attrs = controls_[(*it)[2]];
        attrs["kind"] = (*it)[1];
        // A named copy, because the regex iterator keeps pointing into the string while the loop
        // runs.
        const std::string rest = (*it)[3];
        for (auto a = std::sregex_iterator(rest.begin(), rest.end(), attribute); a != std::sregex_iterator();
             ++a)
            attrs[(*a)[1]] = (*a)[2];
    }
    std::smatch size;
    // Height must directly follow Width, which must come first; otherwise both sizes stay as they
    // were.
    if (std::regex_search(xml, size, std::regex(R"re(<Application\s+Width="(\d+)"\s+Height="(\d+)")re"))) {
        width = std::atoi(std::string(size[1]).c_str());
        height = std::atoi(std::string(size[2]).c_str());
    }
    const std::regex image(R"re(<Image\s+Index="(\d+)"\s+Filename="([^"]+)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), image); it != std::sregex_iterator(); ++it) {
        Image picture;
        // One unreadable picture fails the whole load. File names are taken relative to binDir.
        if (!LoadPng(binDir + "/" + std::string((*it)[2]), &picture)) return false;
        pictures_[std::atoi(std::string((*it)[1]).c_str())] = std::move(picture);
    }
    return !controls_.empty() && pictures_.count(0) == 1;
}

std::vector<std::string> Skin::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, attributes] : controls_) names.push_back(name);
    return names;
}

std::string Skin::Attr(const std::string& name, const std::string& attribute) const {
    auto c = controls_.find(name);
    if (c == controls_.end()) return {};
    auto a = c->second.find(attribute);
    return a == c->second.end() ? std::string() : a->second;
}

Rect Skin::RectOf(const std::string& name) const {
    std::vector<int> n = Numbers(Attr(name, "Rect"));
    // A missing control or attribute yields an empty list; padding with zeros turns it into an
    // empty rectangle at 0,0.
    n.resize(4);
    return {n[0], n[1], n[2], n[3]};
}

Ref Skin::RefOf(const std::string& name, const std::string& attribute) const {
    std::vector<int> n = Numbers(Attr(name, attribute));
    n.resize(5);
    return {n[0], n[1], n[2], n[3], n[4]};
}

// Only the left and top of ref are used: the size comes from the target rectangle, or from width
// when that is not negative. A width of 0 therefore draws nothing, while -1 draws the full width.
Image Skin::Composite(const Rect& at, const Ref& ref, int width) const {
    Image out = Background();
    const Image& pic = Picture(ref.index);
    const int w = width >= 0 ? width : at.Width();
    for (int y = 0; y < at.Height(); ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = ref.left + x, sy = ref.top + y;
            // Where the block reaches past the picture's right or bottom edge, the background
            // stays visible.
            if (sx >= pic.width || sy >= pic.height) continue;
            const uint16_t p = pic.At(sx, sy);
            if (p != kKey) out.At(at.left + x, at.top + y) = p;
        }
    return out;
}

// Right and bottom are exclusive. The expected image is indexed with screen coordinates, so it
// must be a full-window picture and not just the block.
int Skin::Mismatches(const Image& screen, const Rect& r, const Image& expected) const {
    int bad = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (screen.At(x, y) != expected.At(x, y)) ++bad;
    return bad;
}

// Bar and thumb are each centred vertically in the slider's rectangle, and the bar horizontally
// too. The thumb's centre follows the end of the fill.
Image SliderPicture(const Skin& skin, const std::string& name, int pos, int min, int max) {
    const Rect r = skin.RectOf(name);
    const Ref bar = skin.RefOf(name, "BarImage"), fill = skin.RefOf(name, "FillImage"),
              thumb = skin.RefOf(name, "ThumbImage");
    const int bw = bar.right - bar.left, bh = bar.bottom - bar.top;
    const int tw = thumb.right - thumb.left, th = thumb.bottom - thumb.top;
    const int barLeft = (r.Width() - bw) / 2, barTop = (r.Height() - bh) / 2;
    const int thumbTop = (r.Height() - th) / 2;
    // Integer division truncates: position 1 in the range 0 to 3 on a bar 100 wide fills 33
    // pixels. An empty range fills nothing, which also avoids dividing by zero.
    const int f = max > min ? (pos - min) * bw / (max - min) : 0;
    // Composed on the slider's own surface, clipped to it, then laid on the background.
    Image surface{r.Width(), r.Height(), std::vector<uint16_t>(size_t(r.Width()) * r.Height(), kKey)};
    auto draw = [&](int dx, int dy, int w, int h, const Ref& ref) {
        const Image& pic = skin.Picture(ref.index);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int tx = dx + x, ty = dy + y;
                // At the lowest position half of the thumb lies left of the bar; whatever leaves
                // the slider's rectangle is cut off here.
                if (tx < 0 || ty < 0 || tx >= surface.width || ty >= surface.height) continue;
                const uint16_t p = pic.At(ref.left + x, ref.top + y);
                if (p != kKey) surface.At(tx, ty) = p;
            }
    };
    // The order matters: the fill covers the bar, and the thumb covers both.
    draw(barLeft, barTop, bw, bh, bar);
    draw(barLeft, barTop, f, bh, fill);
    draw(barLeft + f - tw / 2, thumbTop, tw, th, thumb);
    Image out = skin.Background();
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            if (surface.At(x, y) != kKey) out.At(r.left + x, r.top + y) = surface.At(x, y);
    return out;
}

std::vector<uint8_t> TextMask(const std::u16string& text, const std::string& face, int pointSize, int width,
                              int height, int* lineHeight) {
    // If no surface can be made, this all-zero mask is returned and *lineHeight is left untouched.
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
    std::unique_ptr<DirectDraw> dd;
    if (FAILED(DirectDrawCreate(&dd))) return mask;
    std::unique_ptr<DisplaySurface> surface = CreateOffscreenSurface(*dd, width, height);
    if (!surface) return mask;
    HDC dc = nullptr;
    surface->GetDC(&dc);
    LOGFONTW lf{};
    // A negative height asks for the character height without internal leading. At 96 dpi, 9
    // points give 9 * 96 / 72 = 12, so -12.
    lf.lfHeight = -MulDiv(pointSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfQuality = NONANTIALIASED_QUALITY;
    const std::u16string name(face.begin(), face.end());  // the skin's face names are ASCII
    // One place stays free for the terminating zero that the zeroed structure already holds.
    name.copy(lf.lfFaceName, std::min<size_t>(name.size(), LF_FACESIZE - 1));
    HFONT font = CreateFontIndirectW(&lf);
    HBRUSH clear = CreateSolidBrush(0xFF00FF);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, clear);
    SetTextColor(dc, 0xFFFFFF);
    // Same colour as the fill, so the cells painted behind the glyphs blend into it and only glyph
    // pixels are white.
    SetBkColor(dc, 0xFF00FF);
    HGDIOBJ old = SelectObject(dc, font);
    if (lineHeight) {
        RECT m{0, 0, 2, 2};
        DrawTextW(dc, u"\u963F", -1, &m, DT_CALCRECT);
        *lineHeight = m.bottom - m.top;
    }
    DrawTextW(dc, text.c_str(), -1, &all, 0);
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    surface->ReleaseDC(dc);
    DeleteObject(font);
    DeleteObject(clear);
    // White is 0xFFFF in RGB565; without anti-aliasing there are no in-between shades to classify.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mask[size_t(y) * width + x] = surface->Row(y)[x] == 0xFFFF;
    return mask;
}

// Goes row by row from the top left, the same layout as TextMask, so masks of equal width and
// height can be compared directly.
std::vector<uint8_t> ColourMask(const Image& screen, const Rect& r, uint16_t rgb565) {
    std::vector<uint8_t> mask;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) mask.push_back(screen.At(x, y) == rgb565);
    return mask;
}

int MaskDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Masks of different sizes can't be matched by position; the larger size is never 0, so they
    // don't pass as equal.
    if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()));
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += a[i] != b[i];
    return d;
}

// Skips the first character and reads the rest as hex: "#FFFF00" gives 255, 255, 0 and so 0xFFE0.
// Text without hex digits after it makes stoul throw.
uint16_t Rgb565(const std::string& c) {
    const unsigned v = static_cast<unsigned>(std::stoul(c.substr(1), nullptr, 16));
    const unsigned r = v >> 16 & 0xFF, g = v >> 8 & 0xFF, b = v & 0xFF;
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

}  // namespace e2e
