// Fonts: faces found by family name through fontconfig, glyphs rendered by FreeType in
// monochrome, with per-character fallback to the faces that have the character.
// Internal to the platform library.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Api.h"

using FT_Library = struct FT_LibraryRec_*;
using FT_Face = struct FT_FaceRec_*;
using FcCharSet = struct _FcCharSet;  // NOLINT(bugprone-reserved-identifier): fontconfig's own name

namespace platform {

struct Glyph {
    int left = 0;  // from the pen position to the bitmap's first column
    int top = 0;   // from the baseline up to the bitmap's first row
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<uint8_t> bits;  // rows x width, 1 where the glyph is inked
};

class FontEngine;

// One face family at one pixel size, with its fallbacks. Used under the engine's lock.
class FontInstance {
public:
    ~FontInstance();
    int Ascent() const { return ascent_; }
    int LineHeight() const { return ascent_ + descent_; }
    int EmPixels() const { return em_; }
    const Glyph& GlyphOf(char32_t codePoint);

private:
    friend class FontEngine;
    struct Candidate {
        std::string file;
        int index = 0;
        FcCharSet* charset = nullptr;
        FT_Face face = nullptr;
        bool failed = false;
    };
    FT_Face FaceOf(Candidate& candidate);
    void Render(FT_Face face, uint32_t glyphIndex, Glyph* glyph);

    FontEngine* engine_ = nullptr;
    std::vector<Candidate> candidates_;  // best match first
    int em_ = 16;
    int ascent_ = 0;
    int descent_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

class FontEngine {
public:
    static FontEngine& Instance();
    ~FontEngine();

    // height as in LOGFONTW (< 0 em pixels, > 0 cell pixels, 0 default). Null when the
    // host has no usable face at all.
    std::shared_ptr<FontInstance> Get(const std::u16string& family, long height, bool bold);
    std::shared_ptr<FontInstance> Default();
    // Held while measuring or drawing text.
    std::mutex& Mutex() { return mutex_; }

    static constexpr int kDefaultEmPixels = 16;  // 12 points at 96 dots per inch
    static constexpr int kMaxEmPixels = 1024;

private:
    friend class FontInstance;
    FontEngine();
    FT_Face OpenFace(const std::string& file, int index, int em);

    std::mutex mutex_;
    FT_Library library_ = nullptr;
    bool fontconfigReady_ = false;
    std::map<std::tuple<std::string, int, int>, FT_Face> faces_;
    std::map<std::tuple<std::u16string, long, bool>, std::shared_ptr<FontInstance>> instances_;
};

}  // namespace platform
