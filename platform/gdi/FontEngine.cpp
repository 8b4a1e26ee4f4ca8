/*
 * Turns a family name, height and weight into a cached font whose glyphs are ink masks of one byte
 * per pixel. Get has fontconfig rank the font files, takes size and line metrics from the first
 * scalable one FreeType opens, and keeps the others as fallbacks. GlyphOf searches that list when
 * a character is first used and stores the outcome. Sized faces belong to the engine, which shares
 * them between fonts and closes them in its destructor. Get locks mutex_ itself, while GlyphOf
 * takes no lock and leaves that to its caller.
 */
#include "platform/gdi/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/text/Text.h"

namespace platform {

namespace {

// Stands in for an empty face name: a sans face that covers the system's Chinese texts.
constexpr const char* kDefaultFamilies[] = {"WenQuanYi Zen Hei", "sans-serif"};

}  // namespace

// ---- FontInstance ----

FontInstance::~FontInstance() {
    // Gives back the charset references taken in Get. The faces are left alone, since other
    // instances may use them and the engine closes them.
    for (Candidate& c : candidates_) {
        if (c.charset) FcCharSetDestroy(c.charset);
    }
}

FT_Face FontInstance::FaceOf(Candidate& candidate) {
    // Opened on first need; failed makes sure a file that cannot be used is tried just once.
    if (candidate.face == nullptr && !candidate.failed) {
        candidate.face = engine_->OpenFace(candidate.file, candidate.index, em_);
        candidate.failed = candidate.face == nullptr;
    }
    return candidate.face;
}

void FontInstance::Render(FT_Face face, uint32_t glyphIndex, Glyph* glyph) {
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_MONO) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    // Advances are in 1/64 pixel and adding 32 rounds to nearest: 480 (7.5 pixels) becomes 8. This
    // is set before rendering, so a glyph that fails to render still takes up its width.
    glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
        return;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->rows = static_cast<int>(bitmap.rows);
    glyph->bits.assign(static_cast<size_t>(glyph->width) * glyph->rows, 0);
    for (int y = 0; y < glyph->rows; ++y) {
        // pitch is the distance in bytes between rows, padding included, so it cannot be replaced
        // by the width.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        uint8_t* out = &glyph->bits[static_cast<size_t>(y) * glyph->width];
        for (int x = 0; x < glyph->width; ++x) {
            switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_MONO:
                    // Eight pixels share a byte, the leftmost in the highest bit: x = 10 reads
                    // byte 1 shifted right by 5.
                    out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
                    break;
                case FT_PIXEL_MODE_GRAY:
                    // An embedded grey bitmap: ink or no ink, never a blend.
                    out[x] = row[x] >= 128;
                    break;
                case FT_PIXEL_MODE_BGRA:
                    // The fourth byte of each pixel is its alpha; the colours are ignored.
                    out[x] = row[x * 4 + 3] >= 128;
                    break;
                default:
                    break;
            }
        }
    }
}

const Glyph& FontInstance::GlyphOf(char32_t codePoint) {
    auto found = glyphs_.find(codePoint);
    if (found != glyphs_.end()) return found->second;
    // The entry is made before the search, so a character that no face can draw is remembered too
    // and not looked up again.
    Glyph& glyph = glyphs_[codePoint];
    // Characters below the space (tabs, lone CR or LF) take no room and draw nothing.
    if (codePoint < 0x20) return glyph;
    for (size_t i = 0; i < candidates_.size(); ++i) {
        Candidate& c = candidates_[i];
        // Fallbacks are sifted by charset first, which avoids opening files that lack the
        // character. The primary face is asked directly.
        if (i > 0 && (c.charset == nullptr || !FcCharSetHasChar(c.charset, codePoint))) continue;
        FT_Face face = FaceOf(c);
        if (face == nullptr) continue;
        const FT_UInt index = FT_Get_Char_Index(face, codePoint);
        if (index == 0) continue;
        Render(face, index, &glyph);
        return glyph;
    }
    // No face has it: the first face's missing-glyph box.
    for (Candidate& c : candidates_) {
        if (FT_Face face = FaceOf(c)) {
            Render(face, 0, &glyph);
            break;
        }
    }
    return glyph;
}

// ---- FontEngine ----

FontEngine& FontEngine::Instance() {
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    fontconfigReady_ = FcInit() == FcTrue;
}

FontEngine::~FontEngine() {
    // FreeType needs its faces closed before the library, so the library goes last.
    instances_.clear();
    for (auto& entry : faces_) FT_Done_Face(entry.second);
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
}

FT_Face FontEngine::OpenFace(const std::string& file, int index, int em) {
    // The em size is part of the key because FreeType keeps the pixel size inside the face: one
    // file used at two sizes needs two faces.
    const auto key = std::make_tuple(file, index, em);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    faces_[key] = face;
    return face;
}

std::shared_ptr<FontInstance> FontEngine::Get(const std::u16string& family, long height, bool bold) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto key = std::make_tuple(family, height, bold);
    auto found = instances_.find(key);
    if (found != instances_.end()) return found->second;
    if (library_ == nullptr || !fontconfigReady_) return nullptr;

    FcPattern* pattern = FcPatternCreate();
    if (family.empty()) {
        for (const char* name : kDefaultFamilies) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
        }
    } else {
        const std::string name = Utf16ToUtf8(family);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcTrue trims the list, dropping fonts that add no characters to those ranked before them.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);

    auto instance = std::make_shared<FontInstance>();
    instance->engine_ = this;
    for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        FontInstance::Candidate c;
        c.file = reinterpret_cast<const char*>(file);
        c.index = index;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch) {
            // The charset belongs to the font set destroyed below, so the candidate takes its own
            // reference; the file name is copied into a string for the same reason.
            c.charset = FcCharSetCopy(charset);
        }
        instance->candidates_.push_back(std::move(c));
    }
    if (sorted) FcFontSetDestroy(sorted);

    // The first face that opens is the primary one; it gives the size and line metrics.
    FT_Face primary = nullptr;
    while (!instance->candidates_.empty()) {
        FontInstance::Candidate& first = instance->candidates_.front();
        FT_Face face = nullptr;
        // Opened directly instead of through OpenFace, because the em size may depend on this
        // face's proportions and is not known yet.
        if (FT_New_Face(library_, first.file.c_str(), first.index, &face) == 0) {
            if (FT_IS_SCALABLE(face)) {
                primary = face;
                break;
            }
            FT_Done_Face(face);
        }
        if (first.charset) FcCharSetDestroy(first.charset);
        instance->candidates_.erase(instance->candidates_.begin());
    }
    // A failure is not cached, so the next request for this font searches again.
    if (primary == nullptr) return nullptr;

    long em = kDefaultEmPixels;
    if (height < 0) {
        // The limit is compared before the sign is turned, so even the lowest long is never
        // negated.
        em = height < -kMaxEmPixels ? kMaxEmPixels : -height;
    } else if (height > kMaxEmPixels * 4) {
        em = kMaxEmPixels;
    } else if (height > 0) {
        // A cell height: the em size whose ascent plus descent makes that height.
        const long cell = primary->ascender - primary->descender;
        // With ascender 1900, descender -500 and 2048 units per em, the cell is 2400 units and a
        // height of 24 gives 24 * 2048 / 2400 = 20.48, so an em of 20.
        em = cell > 0 ? std::lround(static_cast<double>(height) * primary->units_per_EM / cell) : height;
    }
    FT_Done_Face(primary);
    instance->em_ = static_cast<int>(std::clamp<long>(em, 1, kMaxEmPixels));

    // The front candidate is the primary face found above, now opened again at the chosen size and
    // kept by the engine.
    FT_Face sized = instance->FaceOf(instance->candidates_.front());
    if (sized == nullptr) return nullptr;
    // Both metrics are in 1/64 pixel and rounded up, so the line has room for partly covered rows:
    // 1165 (18.2 pixels) gives 19. FreeType's descender is negative below the baseline, hence the
    // sign change.
    instance->ascent_ = static_cast<int>((sized->size->metrics.ascender + 63) >> 6);
    instance->descent_ = static_cast<int>((-sized->size->metrics.descender + 63) >> 6);
    instances_[key] = instance;
    return instance;
}

std::shared_ptr<FontInstance> FontEngine::Default() {
    return Get(u"", 0, false);
}

}  // namespace platform
