/*
 * Turns a PNG file into a colour-keyed RGB565 surface. LoadFromElement reads the attributes and
 * calls LoadPng, which checks the signature, has DecodeRgba unpack the whole file into RGBA
 * memory, and only then makes the surface and packs the pixels into it. Failures travel back as
 * text in *why, which LoadFromElement prints with the path. Errors inside libpng leave through
 * longjmp, so the decode's memory hangs on a PngDecode that LoadPng holds.
 */
#include "ui/shell/SkinImage.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/system/Errors.h"
#include "platform/text/Text.h"
#include "ui/shell/Application.h"
#include "ui/shell/SkinValues.h"

namespace {

// Larger images are refused before any pixel memory is taken for them.
constexpr png_uint_32 kMaxImageSide = 16384;
// This is 16,777,216 pixels, or 64 MiB as RGBA. The side limit alone would let through sixteen
// times as many; 16384 x 1024 just passes.
constexpr uint64_t kMaxImagePixels = uint64_t{4096} * 4096;
constexpr unsigned kOpaqueAlpha = 128;

// unique_ptr skips its deleter when it holds null, so fclose is not called for a file that did not
// open.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<FILE, FileCloser>;

// What a decode leaves behind; owned by the caller whether the decode succeeded or not,
// because libpng's error recovery jumps past every destructor.
struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_bytep pixels = nullptr;  // height rows of width RGBA pixels
    png_bytepp rows = nullptr;

    // A decode can stop at any stage, so each member may still be null. The row pointers lead into
    // the one pixel block and are not freed singly.
    ~PngDecode() {
        std::free(rows);
        std::free(pixels);
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// libpng's complaint, kept for the line that names the image.
using PngMessage = std::array<char, 160>;
// libpng requires that an error handler does not return; the jump lands at the setjmp in
// DecodeRgba. The text is copied first, cut to 159 characters, and printed through "%s" so that
// percent signs in it stay plain text.
void PngError(png_structp png, png_const_charp message) {
    if (auto* kept = static_cast<PngMessage*>(png_get_error_ptr(png)); kept && message)
        std::snprintf(kept->data(), kept->size(), "%s", message);
    png_longjmp(png, 1);
}
// Drops warnings; without a handler libpng would print them itself.
void PngWarning(png_structp, png_const_charp) {}

// Reads the whole image, whatever its colour type and depth, as 8-bit RGBA. Holds no
// object with a destructor, since an error returns here through longjmp.
bool DecodeRgba(FILE* file, PngDecode* decode, PngMessage* message) {
    decode->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, PngError, PngWarning);
    if (!decode->png) return false;
    decode->info = png_create_info_struct(decode->png);
    if (!decode->info) return false;
    // Has to be set before the reading calls below, as their errors come back here. After such a
    // jump no local assigned further down is read; all that needs freeing is in *decode.
    if (setjmp(png_jmpbuf(decode->png))) return false;

    png_init_io(decode->png, file);
    // LoadPng has already consumed the 8 signature bytes, so libpng must start at the first chunk.
    png_set_sig_bytes(decode->png, 8);
    png_set_user_limits(decode->png, kMaxImageSide, kMaxImageSide);
    png_read_info(decode->png, decode->info);
    const png_uint_32 width = png_get_image_width(decode->png, decode->info);
    const png_uint_32 height = png_get_image_height(decode->png, decode->info);
    if (uint64_t{width} * height > kMaxImagePixels) {
        std::snprintf(message->data(), message->size(), "%u x %u pixels is more than the %llu allowed", width,
                      height, static_cast<unsigned long long>(kMaxImagePixels));
        return false;
    }

    // Palette, grey and 16-bit images all end as 8-bit RGB with an alpha channel.
    png_set_expand(decode->png);
    png_set_scale_16(decode->png);
    png_set_gray_to_rgb(decode->png);
    // Adds opaque alpha only where the image has none; existing alpha, or transparency expanded
    // from a palette, is kept.
    png_set_add_alpha(decode->png, 0xFF, PNG_FILLER_AFTER);
    // Must be requested before png_read_update_info, so that png_read_image runs every pass of an
    // interlaced file.
    png_set_interlace_handling(decode->png);
    // From here the info describes the converted rows, so the checks below test the output and not
    // the file's own format.
    png_read_update_info(decode->png, decode->info);
    const size_t rowBytes = png_get_rowbytes(decode->png, decode->info);
    if (png_get_channels(decode->png, decode->info) != 4 ||
        png_get_bit_depth(decode->png, decode->info) != 8 || rowBytes != size_t{width} * 4) {
        std::snprintf(message->data(), message->size(), "its pixel format cannot be converted");
        return false;
    }

    // Stored in *decode at once, so a later jump cannot lose the blocks.
    decode->pixels = static_cast<png_bytep>(std::malloc(rowBytes * height));
    decode->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (!decode->pixels || !decode->rows) {
        std::snprintf(message->data(), message->size(), "no memory for its pixels");
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) decode->rows[y] = decode->pixels + rowBytes * y;
    png_read_image(decode->png, decode->rows);
    // Reads on to the end of the file's chunks; an error there still fails the image.
    png_read_end(decode->png, nullptr);
    decode->width = width;
    decode->height = height;
    return true;
}

// Keeps the top 5, 6 and 5 bits: (255, 128, 0) becomes 0xF800 | 0x0400 = 0xFC00.
uint16_t Rgb565(const png_byte* rgb) {
    return static_cast<uint16_t>(((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3));
}

}  // namespace

void CSkinImage::LoadFromElement() {
    CXmlDocument& document = app_->Document();
    const std::u16string path = JoinPath(SkinFolderPath(), document.GetAttribute(u"Filename"));
    // Must be parsed before LoadPng, which uses it as the colour key and as the fill for
    // transparent pixels.
    transparentColor_ = ParseColor(document.GetAttribute(u"TransparentColor"));
    std::string why;
    if (!LoadPng(path, &why))
        std::fprintf(stderr, "Lattice2: skin image %s: %s\n", HostPathOf(path).c_str(), why.c_str());
    // Read even after a failed load, so the image is still registered under its own index.
    index_ = ParseSkinInt(document.GetAttribute(u"Index"));
}

bool CSkinImage::LoadPng(const std::u16string& path, std::string* why) {
    UniqueFile file(OpenFileW(path.c_str(), "rb"));
    if (!file) {
        // Taken before any other call can replace the error code.
        const DWORD error = GetLastError();
        *why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "not found"
               : error == ERROR_ACCESS_DENIED
                   ? "not a regular file, or not readable"
                   : "cannot be opened: " + Utf16ToUtf8(FormatErrorMessage(error, 200));
        return false;
    }
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof(signature), file.get()) != sizeof(signature) ||
        png_sig_cmp(signature, 0, sizeof(signature)) != 0) {
        *why = "not a PNG file";
        return false;
    }
    PngDecode decode;
    PngMessage message{};
    if (!DecodeRgba(file.get(), &decode, &message)) {
        *why = message[0] ? "damaged or unusable PNG: " + std::string(message.data())
                          : "damaged or unusable PNG";
        return false;
    }

    if (!app_->CreateOffscreenSurface(static_cast<int>(decode.width), static_cast<int>(decode.height),
                                      &surface_)) {
        *why = "no surface can be made for it";
        return false;
    }
    if (!app_->SetSourceColorKey(surface_.get(), transparentColor_)) {
        // Without its colour key the surface is given up, so Surface() returns null as for any
        // other failed load.
        surface_.reset();
        *why = "its transparent colour cannot be set";
        return false;
    }

    const RECT all{0, 0, static_cast<LONG>(decode.width), static_cast<LONG>(decode.height)};
    DDSURFACEDESC locked{};
    locked.dwSize = sizeof(locked);
    if (SUCCEEDED(surface_->Lock(&all, &locked, DDLOCK_WRITEONLY, nullptr))) {
        // Mostly transparent pixels take the transparent colour, so colour-keyed copies skip them.
        const uint16_t transparentPixel = Rgb565FromColorRef(transparentColor_);
        auto* firstRow = static_cast<unsigned char*>(locked.lpSurface);
        for (png_uint_32 y = 0; y < decode.height; ++y) {
            // Rows are lPitch bytes apart, which may be more than width * 2, so each row is
            // addressed from the first one.
            auto* out = reinterpret_cast<uint16_t*>(firstRow + static_cast<ptrdiff_t>(y) * locked.lPitch);
            const png_byte* in = decode.rows[y];
            for (png_uint_32 x = 0; x < decode.width; ++x, in += 4) {
                // Alpha 127 takes the transparent colour, 128 keeps the pixel's own.
                out[x] = in[3] < kOpaqueAlpha ? transparentPixel : Rgb565(in);
            }
        }
        surface_->Unlock(&all);
    }
    return true;
}
