#include "bench/ui/BenchSkin.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/text/Text.h"

namespace {

void WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr);
    png_image_free(&image);
}

}  // namespace

std::string BenchProgramFolder() {
    return HostPathOf(FolderOf(ModulePath()));
}

std::u16string WriteBenchSkin(const std::string& name, int width, int height, int buttons, int labels,
                              int fpsInterval) {
    const std::string folder = BenchProgramFolder() + "/uitest/" + name;
    const std::string prefix = "uitest\\" + name + "\\";
    std::filesystem::create_directories(folder);

    std::vector<uint8_t> background(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &background[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(x * 3), p[1] = uint8_t(y * 2), p[2] = uint8_t(40 + (x + y) % 100);
        }
    }
    WriteRgbPng(folder + "/bg.png", width, height, background);
    std::vector<uint8_t> strip(size_t(120) * 30 * 3);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            uint8_t* p = &strip[(size_t(y) * 120 + x) * 3];
            const bool corner = x % 40 < 4 && y < 4;
            p[0] = corner ? 255 : uint8_t(200 - x), p[1] = corner ? 0 : uint8_t(y * 8);
            p[2] = corner ? 255 : uint8_t(x);
        }
    }
    WriteRgbPng(folder + "/strip.png", 120, 30, strip);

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
    const int columns = (width - 10) / 50;
    for (int i = 0; i < buttons; ++i) {
        const int x = 10 + (i % columns) * 50, y = 10 + (i / columns) * 40;
        xml += "<Button Name=\"B" + std::to_string(i) + "\" Rect=\"" + std::to_string(x) + "," +
               std::to_string(y) + "," + std::to_string(x + 40) + "," + std::to_string(y + 30) +
               "\" NormalImage=\"1,0,0\" DownImage=\"1,40,0\" DisableImage=\"1,80,0\"/>\n";
    }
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
