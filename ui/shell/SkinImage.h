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
    explicit CSkinImage(CApplication* application) : app(application) {}

    // Reads the current "Image" element: "Filename" (beside the program),
    // "TransparentColor" and "Index".
    void LoadFromElement();
    // Decodes any PNG into the surface. Pixels whose alpha is below one half take the
    // transparent colour, so they are skipped by the colour-keyed copies.
    bool LoadPng(const std::u16string& path);

    int32_t Index() const { return index; }
    DisplaySurface* Surface() const { return surface.get(); }
    COLORREF TransparentColor() const { return transparentColor; }

private:
    CApplication* app;
    int32_t index = -1;
    std::unique_ptr<DisplaySurface> surface;
    COLORREF transparentColor = 0;
};
