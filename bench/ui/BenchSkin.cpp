/*
 * Generates a complete skin on disk: two PNG pictures computed from formulas and an XML
 * description that places buttons and labels over them. The files are written through host paths
 * with forward slashes, while the XML and the returned name use backslashes relative to the
 * program's folder, so both spellings must keep naming the same place. Writing a skin again under
 * the same name replaces its files.
 */
#include "bench/ui/BenchSkin.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "tests/support/Png.h"

std::string BenchProgramFolder() {
    return HostPathOf(FolderOf(ModulePath()));
}

std::u16string WriteBenchSkin(const std::string& name, int width, int height, int buttons, int labels,
                              int fpsInterval) {
    const std::string folder = BenchProgramFolder() + "/uitest/" + name;
    const std::string prefix = "uitest\\" + name + "\\";
    std::filesystem::create_directories(folder);

    PixelImage background(width, height, 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = background.At(x, y);
            // The casts wrap at 256, so x = 100 gives red 300 - 256 = 44. Blue stays within 40 to
            // 139, so no pixel can equal the transparent colour #FF00FF.
            p[0] = uint8_t(x * 3), p[1] = uint8_t(y * 2), p[2] = uint8_t(40 + (x + y) % 100);
        }
    }
    WritePng(folder + "/bg.png", background);
    // Three 40-pixel pictures side by side; the XML picks normal, down and disabled by the offsets
    // 0, 40 and 80.
    PixelImage strip(120, 30, 3);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            uint8_t* p = strip.At(x, y);
            // A 4 x 4 corner of each picture gets the transparent colour, so drawing a button has
            // to handle transparency.
            const bool corner = x % 40 < 4 && y < 4;
            p[0] = corner ? 255 : uint8_t(200 - x), p[1] = corner ? 0 : uint8_t(y * 8);
            p[2] = corner ? 255 : uint8_t(x);
        }
    }
    WritePng(folder + "/strip.png", strip);

    std::string xml = "<LatticeUI><Application Width=\"" + std::to_string(width) + "\" Height=\"" +
                      std::to_string(height) + "\" FPSInterval=\"" + std::to_string(fpsInterval) +
                      "\"><Images>"
                      "<Image Index=\"0\" Filename=\"" +
                      prefix +
                      "bg.png\" TransparentColor=\"#FF00FF\"/>"
                      "<Image Index=\"1\" Filename=\"" +
                      prefix +
                      "strip.png\" TransparentColor=\"#FF00FF\"/>"
                      "</Images><Window Rect=\"0,0," +
                      std::to_string(width) + "," + std::to_string(height) + "\" Background=\"0,0,0\">\n";
    // Each column takes 50 pixels: a width of 800 gives 15. The width must be at least 60, because
    // the code below divides by this count.
    const int columns = (width - 10) / 50;
    for (int i = 0; i < buttons; ++i) {
        const int x = 10 + (i % columns) * 50, y = 10 + (i / columns) * 40;
        xml += "<Button Name=\"B" + std::to_string(i) + "\" Rect=\"" + std::to_string(x) + "," +
               std::to_string(y) + "," + std::to_string(x + 40) + "," + std::to_string(y + 30) +
               "\" NormalImage=\"1,0,0\" DownImage=\"1,40,0\" DisableImage=\"1,80,0\"/>\n";
    }
    // Rounds the button rows up: 60 buttons in 15 columns fill 4 rows, so the labels start at 10 +
    // 4 * 40 = 170.
    const int labelTop = 10 + ((buttons + columns - 1) / columns) * 40;
    for (int i = 0; i < labels; ++i) {
        const int y = labelTop + i * 34;
        xml += "<Label Name=\"L" + std::to_string(i) + "\" Rect=\"10," + std::to_string(y) + "," +
               std::to_string(width - 10) + "," + std::to_string(y + 32) +
               "\" Color=\"#FFFFFF\" FontSize=\"9\" Align=\"Center\"/>\n";
    }
    xml += "</Window></Application></LatticeUI>\n";
    std::ofstream(folder + "/skin.xml", std::ios::binary) << xml;
    return Utf8ToUtf16(prefix + "skin.xml");
}
