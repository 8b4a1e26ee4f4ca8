/*
 * Writes the skins and images a test needs and reads the results back for comparison. Images go
 * out as PNG through libpng, and a PixelImage is first turned into a RawPng so that one writer
 * serves both. CaptureScreen saves the screen to a scratch PNG, reads it with ReadPng and cuts it
 * to RGB565. A SkinFolder must be constructed before its files are written, because the
 * constructor empties and creates the folder.
 */
#include "tests/ui/SkinFixture.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/Paths.h"
#include "platform/gdi/Display.h"
#include "platform/text/Text.h"

bool WritePng(const std::string& hostPath, const RawPng& png) {
    FILE* file = std::fopen(hostPath.c_str(), "wb");
    if (!file) return false;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    // libpng reports an error by jumping back here, so a failure in the calls below ends in this
    // cleanup and false.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(writer, file);
    png_set_IHDR(writer, info, png.width, png.height, png.bitDepth, png.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete last triple is dropped: 7 bytes give two entries.
    for (size_t i = 0; i + 2 < png.palette.size(); i += 3) {
        palette.push_back(png_color{png.palette[i], png.palette[i + 1], png.palette[i + 2]});
    }
    if (!palette.empty()) png_set_PLTE(writer, info, palette.data(), int(palette.size()));
    png_write_info(writer, info);
    // Rows must be of equal length: 24 bytes over 2 rows make 12 per row, which is four 8-bit RGB
    // pixels.
    const size_t rowBytes = png.rows.size() / png.height;
    for (int y = 0; y < png.height; ++y) {
        png_write_row(writer, const_cast<png_bytep>(png.rows.data() + rowBytes * y));
    }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    // Closing flushes buffered data, so a full disk may show only here.
    return std::fclose(file) == 0;
}

bool WritePng(const std::string& hostPath, const PixelImage& image) {
    RawPng png;
    png.width = image.width;
    png.height = image.height;
    png.colorType = image.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    png.rows = image.bytes;
    return WritePng(hostPath, png);
}

PixelImage ReadPng(const std::string& hostPath, int channels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, hostPath.c_str())) return {};
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    PixelImage result(int(image.width), int(image.height), channels);
    // Row stride 0 means tightly packed rows, the layout PixelImage::At expects.
    if (!png_image_finish_read(&image, nullptr, result.bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return result;
}

Screen565 CaptureScreen(const std::string& scratchPath) {
    Screen565 screen;
    if (!WriteScreenPng(scratchPath.c_str())) return screen;
    // If reading fails the width and height are 0, the loops do not run and the screen stays
    // empty.
    const PixelImage shot = ReadPng(scratchPath);
    screen.width = shot.width;
    screen.height = shot.height;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.At(x, y);
            screen.pixels.push_back(Rgb565(p[0], p[1], p[2]));
        }
    }
    return screen;
}

std::string UniqueEventName(const std::string& tag) {
    return "Lattice2Test_" + tag + "_" + std::to_string(getpid()) + "_ShowEvent";
}

std::string ProgramFolder() {
    return HostPathOf(FolderOf(ModulePath()));
}

std::vector<uint8_t> ReadHostFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just like an empty file.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

SkinFolder::SkinFolder(const std::string& name)
    : name_(name), hostFolder_(ProgramFolder() + "/uitest/" + name) {
    // Clears leftovers of an earlier run. A second SkinFolder of the same name wipes the first
    // one's files too.
    std::filesystem::remove_all(hostFolder_);
    std::filesystem::create_directories(hostFolder_);
}

std::string SkinFolder::HostPath(const std::string& file) const {
    return hostFolder_ + "/" + file;
}

std::string SkinFolder::SkinName(const std::string& file) const {
    // Names the same file as HostPath: folder "a" and "skin.xml" give uitest\a\skin.xml.
    return "uitest\\" + name_ + "\\" + file;
}

std::u16string SkinFolder::SkinName16(const std::string& file) const {
    return Utf8ToUtf16(SkinName(file));
}

void SkinFolder::WriteText(const std::string& file, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the file can be read on return.
    std::ofstream(HostPath(file), std::ios::binary) << text;
}

void SkinFolder::WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(HostPath(file), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
