// The test skin: a 320 x 240 window over a patterned background, two buttons cut from
// one strip, buttons showing images of every PNG kind (RGBA, palette, grey, 16-bit),
// and four labels. Written with libpng into uitest/<name>; the expected screen is
// composed from the same PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/SkinFixture.h"

struct SkinButton {
    std::u16string name;
    int left, top, right, bottom;
};

class BasicSkin {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static constexpr uint16_t kKey = 0xF81F;     // #FF00FF
    static constexpr uint16_t kYellow = 0xFFE0;  // the labels' text colour

    // windowExtra: more control elements inside "Window". fpsInterval as written.
    explicit BasicSkin(const std::string& name, const std::string& windowExtra = "",
                       const std::string& fpsInterval = "10");

    const SkinFolder& Folder() const { return folder_; }
    std::u16string SkinFile() const { return folder_.SkinName16("skin.xml"); }

    // The screen after a full frame with every button at rest, labels empty.
    std::vector<uint16_t> ExpectedScreen() const;
    // The background pixel at (x, y).
    uint16_t BackgroundAt(int x, int y) const;
    // Composes image block (srcX, srcY) of image index into dest of screen, as a keyed copy.
    void ComposeImage(std::vector<uint16_t>& screen, int index, int srcX, int srcY,
                      const SkinButton& dest) const;

    static const std::vector<SkinButton>& Buttons();

private:
    SkinFolder folder_;
    // Each image decoded the way the test expects the library to: RGB565 with the key for
    // pixels that should be transparent; index -> pixels.
    struct Expected565 {
        int width = 0, height = 0;
        std::vector<uint16_t> pixels;
    };
    std::vector<Expected565> images_;
};
