/*
 * Generates a complete test skin on disk and, alongside it, the RGB565 pixels its images should
 * turn into. The constructor writes seven PNG files of different colour types, fills images_ with
 * the expected results and then writes a skin.xml that refers to the files by index.
 * ExpectedScreen layers the normal button pictures over the background with ComposeImage, which a
 * test can also call to place another part of an image, such as a pressed button. Image indexes,
 * file order, button rectangles and XML text all have to agree.
 */
#include "tests/ui/BasicSkin.h"

#include <png.h>

#include <cstdio>

namespace {

uint16_t From(const uint8_t* p) {
    return Rgb565(p[0], p[1], p[2]);
}

std::string ImageElement(const SkinFolder& folder, int index, const std::string& file) {
    return "      <Image Index=\"" + std::to_string(index) + "\" Filename=\"" + folder.SkinName(file) +
           "\" TransparentColor=\"#FF00FF\"/>\n";
}

}  // namespace

// These rectangles are repeated as text in the skin.xml below, and ExpectedScreen pairs the
// entries with images by position, so a change here needs the same change in both.
const std::vector<SkinButton>& BasicSkin::Buttons() {
    static const std::vector<SkinButton> buttons = {
        {u"Play", 20, 20, 60, 50},      {u"Stop", 80, 20, 120, 50},  {u"Alpha", 140, 20, 160, 40},
        {u"Palette", 170, 20, 186, 36}, {u"Grey", 190, 20, 206, 36}, {u"Grey16", 210, 20, 226, 36},
        {u"Rgb16", 230, 20, 246, 36},
    };
    return buttons;
}

// windowExtra is inserted unescaped after the built-in controls inside the Window element, and
// fpsInterval as an attribute value, so both must be valid XML there.
BasicSkin::BasicSkin(const std::string& name, const std::string& windowExtra, const std::string& fpsInterval)
    : folder_(name) {
    images_.resize(7);

    // 0: the background, a pattern without the key colour and without yellow.
    PixelImage background(kWidth, kHeight, 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = background.At(x, y);
            // The masks keep just the bits that RGB565 can hold, so the conversion loses nothing.
            p[0] = uint8_t((x * 7) & 0xF8);
            p[1] = uint8_t((y * 5) & 0xFC);
            // Blue stays between 8 and 200. Yellow needs blue 0 and the key colour needs full
            // blue, so neither can occur.
            p[2] = uint8_t((((x + y) * 3) % 200 + 8) & 0xF8);
        }
    }
    WritePng(folder_.HostPath("bg.png"), background);

    // 1: the button strip: normal, down and disabled pictures of 40 x 30, each with a
    // transparent 6 x 6 corner.
    PixelImage strip(120, 30, 3);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            uint8_t* p = strip.At(x, y);
            const int local = x % 40;
            // Magenta becomes exactly kKey, so the background shows through this corner in all
            // three states.
            if (local < 6 && y < 6) {
                p[0] = 255, p[1] = 0, p[2] = 255;
            } else if (x < 40) {
                // Blue reaches at most 29 * 8 = 232, so this picture never hits the key colour
                // outside its corner. The other two can't either, having green 252 or red 128.
                p[0] = 248, p[1] = uint8_t((local * 8) & 0xFC), p[2] = uint8_t((y * 8) & 0xF8);
            } else if (x < 80) {
                p[0] = uint8_t((local * 8) & 0xF8), p[1] = 252, p[2] = uint8_t((y * 8) & 0xF8);
            } else {
                p[0] = 128, p[1] = uint8_t(((local + y) * 4) & 0xFC), p[2] = 128;
            }
        }
    }
    WritePng(folder_.HostPath("strip.png"), strip);

    // 2: RGBA: opaque blue on the left; on the right alpha 127 (transparent) above and
    // alpha 128 (opaque) below.
    PixelImage alpha(20, 20, 4);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = alpha.At(x, y);
            if (x < 10) {
                p[0] = 0, p[1] = 0, p[2] = 248, p[3] = 255;
            } else {
                // The two values sit on either side of the threshold that store applies below. The
                // half at 128 is expected in full colour, not blended.
                p[0] = 200, p[1] = 200, p[2] = 200, p[3] = y < 10 ? 127 : 128;
            }
        }
    }
    WritePng(folder_.HostPath("alpha.png"), alpha);

    // 3: a 2-bit palette image; entry 2 is the key colour.
    RawPng palette{16, 16, PNG_COLOR_TYPE_PALETTE,
                   2,  {}, {8, 16, 24, 200, 100, 48, 255, 0, 255, 40, 200, 120}};
    for (int y = 0; y < 16; ++y) {
        for (int byte = 0; byte < 4; ++byte) {
            uint8_t packed = 0;
            // Four 2-bit indexes go into a byte, leftmost pixel in the highest bits, and pixel x,
            // y has index (x + y) % 4. Row 0 starts with 0, 1, 2, 3, which packs to 0x1B; row 1
            // starts with 1, 2, 3, 0, which packs to 0x6C.
            for (int i = 0; i < 4; ++i) packed = uint8_t(packed << 2 | ((byte * 4 + i + y) % 4));
            palette.rows.push_back(packed);
        }
    }
    WritePng(folder_.HostPath("palette.png"), palette);

    // 4 and 5: grey in 8 and 16 bits; 6: 16-bit RGB.
    RawPng grey{16, 16, PNG_COLOR_TYPE_GRAY, 8, {}, {}};
    RawPng grey16{16, 16, PNG_COLOR_TYPE_GRAY, 16, {}, {}};
    RawPng rgb16{16, 16, PNG_COLOR_TYPE_RGB, 16, {}, {}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Every pixel gets its own grey: x 3, y 5 gives 53, and the last pixel gives 255, so
            // the value never overflows the byte.
            const uint8_t v = uint8_t(x * 16 + y);
            grey.rows.push_back(v);
            grey16.rows.push_back(v), grey16.rows.push_back(v);  // v * 257, big-endian
            for (uint8_t c : {uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 16)}) {
                // Writing the byte twice makes the high byte of each 16-bit sample equal c, so the
                // expected colour can be computed from the 8-bit value.
                rgb16.rows.push_back(c), rgb16.rows.push_back(c);
            }
        }
    }
    WritePng(folder_.HostPath("grey.png"), grey);
    WritePng(folder_.HostPath("grey16.png"), grey16);
    WritePng(folder_.HostPath("rgb16.png"), rgb16);

    // What the library should make of them: the 8-bit files read back from disk, the
    // others from the values written above.
    auto store = [&](int index, const PixelImage& image) {
        Expected565& e = images_[index];
        e.width = image.width, e.height = image.height;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.At(x, y);
                // Alpha counts as a yes or no: below 128 the pixel becomes the key colour,
                // otherwise its alpha is ignored.
                const bool clear = image.channels == 4 && p[3] < 128;
                e.pixels.push_back(clear ? kKey : From(p));
            }
        }
    };
    store(0, ReadPng(folder_.HostPath("bg.png")));
    store(1, ReadPng(folder_.HostPath("strip.png")));
    store(2, ReadPng(folder_.HostPath("alpha.png"), 4));
    const uint8_t* table = palette.palette.data();
    // These repeat the formulas of the writing loops above; a pattern changed there must be
    // changed here too.
    for (int index = 3; index <= 6; ++index) {
        Expected565& e = images_[index];
        e.width = e.height = 16;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const uint8_t v = uint8_t(x * 16 + y);
                if (index == 3) {
                    // Index 2 looks up magenta, which converts to kKey, so those palette pixels
                    // come out transparent without a special case.
                    e.pixels.push_back(From(table + 3 * ((x + y) % 4)));
                } else if (index == 6) {
                    e.pixels.push_back(Rgb565(x * 16, y * 16, 255 - x * 16));
                } else {
                    e.pixels.push_back(Rgb565(v, v, v));
                }
            }
        }
    }

    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LatticeUI>\n"
        "  <Application Width=\"320\" Height=\"240\" FPSInterval=\"" +
        fpsInterval + "\">\n    <Images>\n";
    // The position in this list is the image index in the XML and in images_.
    const char* files[] = {"bg.png",   "strip.png",  "alpha.png", "palette.png",
                           "grey.png", "grey16.png", "rgb16.png"};
    for (int i = 0; i < 7; ++i) xml += ImageElement(folder_, i, files[i]);
    // The sizes are spelled out here, so they must match kWidth and kHeight, with which the
    // background is made.
    xml +=
        "    </Images>\n"
        "    <Window Rect=\"0,0,320,240\" Background=\"0,0,0,320,240\">\n"
        "      <Button Name=\"Play\" Rect=\"20,20,60,50\" NormalImage=\"1,0,0,40,30\" "
        "DownImage=\"1,40,0,80,30\" DisableImage=\"1,80,0,120,30\"/>\n"
        "      <Button Name=\"Stop\" Rect=\"80,20,120,50\" NormalImage=\"1,0,0,40,30\" "
        "DownImage=\"1,40,0,80,30\" DisableImage=\"1,80,0,120,30\"/>\n"
        "      <Button Name=\"Alpha\" Rect=\"140,20,160,40\" NormalImage=\"2,0,0,20,20\"/>\n"
        "      <Button Name=\"Palette\" Rect=\"170,20,186,36\" NormalImage=\"3,0,0,16,16\"/>\n"
        "      <Button Name=\"Grey\" Rect=\"190,20,206,36\" NormalImage=\"4,0,0,16,16\"/>\n"
        "      <Button Name=\"Grey16\" Rect=\"210,20,226,36\" NormalImage=\"5,0,0,16,16\"/>\n"
        "      <Button Name=\"Rgb16\" Rect=\"230,20,246,36\" NormalImage=\"6,0,0,16,16\"/>\n"
        "      <Label Name=\"Left\" Rect=\"10,100,150,140\" Color=\"#FFFF00\" FontSize=\"9\" "
        "VAlign=\"Bottom\"/>\n"
        "      <Label Name=\"Center\" Rect=\"160,100,300,140\" Color=\"#FFFF00\" FontSize=\"9\" "
        "Align=\"Center\" VAlign=\"Middle\"/>\n"
        "      <Label Name=\"Right\" Rect=\"10,150,150,190\" Color=\"#FFFF00\" FontSize=\"9\" "
        "Align=\"Right\"/>\n"
        "      <Label Name=\"Lower\" Rect=\"160,150,300,190\" Color=\"#FFFF00\" FontSize=\"9\" "
        "Align=\"center\"/>\n" +
        windowExtra + "    </Window>\n  </Application>\n</LatticeUI>\n";
    folder_.WriteText("skin.xml", xml);
}

// No range check: x and y must lie inside the window.
uint16_t BasicSkin::BackgroundAt(int x, int y) const {
    return images_[0].pixels[size_t(y) * kWidth + x];
}

// Draws at dest the part of the image that starts at srcX, srcY. With image 1 and srcX 40 a button
// shows its down picture, with 80 the disabled one. screen must hold kWidth * kHeight pixels.
void BasicSkin::ComposeImage(std::vector<uint16_t>& screen, int index, int srcX, int srcY,
                             const SkinButton& dest) const {
    const Expected565& image = images_[index];
    for (int y = dest.top; y < dest.bottom; ++y) {
        for (int x = dest.left; x < dest.right; ++x) {
            const int sx = srcX + x - dest.left, sy = srcY + y - dest.top;
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            // A target larger than the rest of the image keeps what screen already had there.
            if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
            const uint16_t p = image.pixels[size_t(sy) * image.width + sx];
            if (p != kKey) screen[size_t(y) * kWidth + x] = p;
        }
    }
}

// Covers the background and the buttons in their normal state only; label text and controls from
// windowExtra are not drawn.
std::vector<uint16_t> BasicSkin::ExpectedScreen() const {
    std::vector<uint16_t> screen = images_[0].pixels;
    // One entry per button in the order of Buttons(); Play and Stop share the strip.
    const int imageOf[] = {1, 1, 2, 3, 4, 5, 6};
    for (size_t i = 0; i < Buttons().size(); ++i) ComposeImage(screen, imageOf[i], 0, 0, Buttons()[i]);
    return screen;
}
