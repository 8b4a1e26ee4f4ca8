/*
 * Keeps the single RGB565 picture that is shown in the window, and passes changed parts of it to
 * the video backend. Adopt sets the size, drawing goes straight into the pixel buffer, and Present
 * pushes rectangles and updates the statistics. The mutex guards only those statistics, not the
 * pixels or the size.
 */
#include "platform/video/Screen.h"

#include <png.h>

#include <cstring>

#include "platform/video/VideoBackend.h"

namespace platform {

Screen& Screen::Instance() {
    static Screen screen;
    return screen;
}

void Screen::Adopt(int width, int height) {
    // Resizing would move the pixel buffer while a surface may still hold its address, so a size
    // in use is kept.
    if (users_ > 0 && Exists()) return;
    // With the same size, the old picture stays as it is instead of being cleared to black.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

void Screen::Present(const RECT* rects, size_t count) {
    uint64_t pixels = 0;
    for (size_t i = 0; i < count; ++i) {
        // Right and bottom are exclusive, and overlaps count twice: rectangles of 10 x 4 and 5 x 2
        // add 50.
        pixels += static_cast<uint64_t>(rects[i].right - rects[i].left) *
                  static_cast<uint64_t>(rects[i].bottom - rects[i].top);
    }
    if (count > 0) Video().Present(pixels_.data(), width_, height_, rects, count);
    std::lock_guard<std::mutex> lock(statsMutex_);
    ++stats_.presents;
    stats_.lastRects = static_cast<uint32_t>(count);
    stats_.lastPixels = pixels;
    stats_.totalPixels += pixels;
}

void Screen::Repaint() {
    if (!Exists()) return;
    RECT all{0, 0, width_, height_};
    Video().Present(pixels_.data(), width_, height_, &all, 1);
}

PresentStats Screen::Stats() {
    std::lock_guard<std::mutex> lock(statsMutex_);
    return stats_;
}

bool Screen::WritePng(const char* hostPath) {
    if (!Exists() || hostPath == nullptr) return false;
    // Each 5- or 6-bit channel is widened by repeating its high bits, so white stays 255.
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    uint8_t* out = rgb.data();
    for (uint16_t p : pixels_) {
        // 0x8410 splits into 16, 32 and 16, which widen to 132, 130 and 132.
        const unsigned r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
        *out++ = static_cast<uint8_t>((r << 3) | (r >> 2));
        *out++ = static_cast<uint8_t>((g << 2) | (g >> 4));
        *out++ = static_cast<uint8_t>((b << 3) | (b >> 2));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng expects the struct zeroed and the version set before any other use.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGB;
    // The row stride is width * 3 because the rows are packed without padding.
    const int ok = png_image_write_to_file(&image, hostPath, 0, rgb.data(), width_ * 3, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace platform

PresentStats GetPresentStats() {
    return platform::Screen::Instance().Stats();
}

BOOL WriteScreenPng(const char* hostPath) {
    return platform::Screen::Instance().WritePng(hostPath) ? TRUE : FALSE;
}
