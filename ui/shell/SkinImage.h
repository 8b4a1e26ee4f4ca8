// One image of the skin: a PNG file decoded once into an RGB565 surface with a
// transparent colour. An image that fails to load stays registered without a surface
// and draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/Display.h"

class CApplication;

class CSkinImage {
public:
    explicit CSkinImage(CApplication* application) : app_(application) {}

    // Reads the current "Image" element: "Filename" (beside the program),
    // "TransparentColor" and "Index".
    void LoadFromElement();
    // Decodes any PNG into the surface. Pixels whose alpha is below one half take the
    // transparent colour, so they are skipped by the colour-keyed copies.
    // False with the reason in *why.
    bool LoadPng(const std::u16string& path, std::string* why);

    int32_t Index() const { return index_; }
    DisplaySurface* Surface() const { return surface_.get(); }
    COLORREF TransparentColor() const { return transparentColor_; }

private:
    CApplication* app_;
    int32_t index_ = -1;
    std::unique_ptr<DisplaySurface> surface_;
    COLORREF transparentColor_ = 0;
};
