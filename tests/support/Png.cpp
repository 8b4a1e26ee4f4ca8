/*
 * Writes PNG files through libpng's low-level API and reads them back through its simplified one.
 * The PixelImage overload of WritePng only fills a RawPng and hands it to the RawPng overload, so
 * encoding happens in one place. Failure is reported by the return value: false when writing, an
 * image of width 0 when reading.
 */
#include "tests/support/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

bool WritePng(const std::string& hostPath, const RawPng& png) {
    FILE* file = std::fopen(hostPath.c_str(), "wb");
    if (!file) return false;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    // libpng reports errors by longjmp to this point, so a failure in a later png_ call ends in
    // this cleanup branch.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(writer, file);
    png_set_IHDR(writer, info, png.width, png.height, png.bitDepth, png.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete triple at the end is ignored.
    for (size_t i = 0; i + 2 < png.palette.size(); i += 3) {
        palette.push_back(png_color{png.palette[i], png.palette[i + 1], png.palette[i + 2]});
    }
    if (!palette.empty()) png_set_PLTE(writer, info, palette.data(), int(palette.size()));
    png_write_info(writer, info);
    if (!png.rows.empty()) {
        // The row length comes from the data, so it holds for packed depths too: 64 bytes over 16
        // rows gives 4 bytes a row.
        const size_t rowBytes = png.rows.size() / png.height;
        for (int y = 0; y < png.height; ++y) {
            png_write_row(writer, const_cast<png_bytep>(png.rows.data() + rowBytes * y));
        }
        png_write_end(writer, nullptr);
    }
    png_destroy_write_struct(&writer, &info);
    // Buffered bytes may reach the disk only here, so a failing fclose counts as a failed write.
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
    // The row stride 0 means tightly packed rows, which is how PixelImage lays out its bytes.
    if (!png_image_finish_read(&image, nullptr, result.bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return result;
}
