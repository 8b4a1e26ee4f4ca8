/*
 * Gives tests a folder for skin files and reads the presented screen back for comparison.
 * SkinFolder empties and creates its folder on construction; afterwards the same file can be
 * addressed by a host path for writing or by a backslashed relative name for the library.
 * CaptureScreen goes through a PNG at a scratch path and cuts its channels back to RGB565.
 */
#include "tests/support/SkinFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/Paths.h"
#include "platform/gdi/Display.h"
#include "platform/text/Text.h"

// On failure the result has width 0 and no pixels. Cutting back loses nothing: a 5-bit red of 17
// widens to 140, and 140 >> 3 is 17 again.
Screen565 CaptureScreen(const std::string& scratchPath) {
    Screen565 screen;
    if (!WriteScreenPng(scratchPath.c_str())) return screen;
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

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadHostFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

SkinFolder::SkinFolder(const std::string& name)
    : name_(name), hostFolder_(ProgramFolder() + "/uitest/" + name) {
    // Files left by an earlier run must not leak into this one. A second SkinFolder of the same
    // name therefore wipes the first one's files.
    std::filesystem::remove_all(hostFolder_);
    std::filesystem::create_directories(hostFolder_);
}

std::string SkinFolder::HostPath(const std::string& file) const {
    return hostFolder_ + "/" + file;
}

std::string SkinFolder::SkinName(const std::string& file) const {
    return "uitest\\" + name_ + "\\" + file;
}

std::u16string SkinFolder::SkinName16(const std::string& file) const {
    return Utf8ToUtf16(SkinName(file));
}

void SkinFolder::WriteText(const std::string& file, const std::string& text) const {
    std::ofstream(HostPath(file), std::ios::binary) << text;
}

void SkinFolder::WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(HostPath(file), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
