// Test skins of our own: PNG files, a skin.xml text, all in a folder
// below the program's folder (where the library looks for skins), and the screen read
// back as RGB565 for pixel comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Png.h"

// The screen as presented, in RGB565 (the screenshot's widened channels cut back).
struct Screen565 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    uint16_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};
Screen565 CaptureScreen(const std::string& scratchPath);

// A folder "uitest/<name>" below the program's folder.
class SkinFolder {
public:
    explicit SkinFolder(const std::string& name);
    // Host path of a file in the folder.
    std::string HostPath(const std::string& file) const;
    // The name the library is given: relative to the program's folder, backslashes.
    std::string SkinName(const std::string& file) const;
    std::u16string SkinName16(const std::string& file) const;
    void WriteText(const std::string& file, const std::string& text) const;
    void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) const;

private:
    std::string name_;
    std::string hostFolder_;
};

// A single-instance event name of this test process alone, so parallel runs never meet.
std::string UniqueEventName(const std::string& tag);

// The program's folder on the host.
std::string ProgramFolder();
std::vector<uint8_t> ReadHostFile(const std::string& hostPath);
