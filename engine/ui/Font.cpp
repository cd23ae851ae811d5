/*
 * Opens up to four typeface files through FreeType and renders glyphs on demand into a cache keyed
 * by style, code point and pixel size. GetGlyph supplies bitmaps and advances, while the three
 * metric methods scale the regular face's figures to pixels. Where a face is missing, fixed
 * fractions of the pixel size stand in, so text can still be measured. The cache never drops
 * entries, so each new size adds its own set of glyphs.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace engine {
namespace {

constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu";
constexpr float kFallbackAdvance = 0.6f;

FT_Face Face(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

Font& Font::Default() {
    // Built on the first call, which is when the folder setting is read and the files are opened.
    static Font font;
    return font;
}

Font::Font() { Load(Settings::GetOr("UI_FONT_DIR", kDefaultFolder)); }

Font::~Font() {
    // Faces go before the library, because FT_Done_FreeType releases the faces it still owns and
    // would leave these handles dangling.
    for (auto& [style, face] : faces_) FT_Done_Face(Face(face));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void Font::Load(const std::filesystem::path& folder) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("Font: FreeType could not start");
        return;
    }
    library_ = library;
    const std::pair<FontStyle, const char*> files[] = {{FontStyle::Regular, "DejaVuSans.ttf"},
                                                       {FontStyle::Bold, "DejaVuSans-Bold.ttf"},
                                                       {FontStyle::Italic, "DejaVuSans-Oblique.ttf"},
                                                       {FontStyle::BoldItalic, "DejaVuSans-BoldOblique.ttf"}};
    for (const auto& [style, file] : files) {
        FT_Face face = nullptr;
        // A file that fails to open just leaves its style out of the map; GetGlyph then uses
        // Regular.
        if (FT_New_Face(library, (folder / file).string().c_str(), 0, &face) == 0) faces_[style] = face;
    }
    if (faces_.empty())
        Log::Warning("Font: no DejaVu Sans font in " + folder.string() +
                     " (install fonts-dejavu-core or set UI_FONT_DIR); text is laid out but not drawn");
}

const Glyph& Font::GetGlyph(FontStyle style, char32_t codepoint, int pixelSize) {
    const auto key = std::make_tuple(style, codepoint, pixelSize);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // Inserted before rendering, so fallback results are cached too and a failed glyph is not
    // tried again. References into a std::map survive later insertions, so returned glyphs stay
    // valid while the font lives.
    Glyph& glyph = cache_[key];
    auto faceIt = faces_.find(style);
    if (faceIt == faces_.end()) faceIt = faces_.find(FontStyle::Regular);
    if (faceIt == faces_.end()) {
        glyph.advance = kFallbackAdvance * static_cast<float>(pixelSize);
        return glyph;
    }
    FT_Face face = Face(faceIt->second);
    // A width of 0 tells FreeType to use the height for both. The size is set on each miss because
    // all pixel sizes of a style share one face.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, pixelSize)));
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) {
        glyph.advance = kFallbackAdvance * static_cast<float>(pixelSize);
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    // FreeType gives the advance in 64ths of a pixel: 640 is 10 pixels.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.bearingX = slot->bitmap_left;
    glyph.bearingY = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
    // Copied row by row because pitch, the byte distance between source rows, may exceed the
    // width; coverage is packed without padding.
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] =
                slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return glyph;
}

float Font::Ascender(int pixelSize) const {
    const auto it = faces_.find(FontStyle::Regular);
    if (it == faces_.end()) return 0.8f * static_cast<float>(pixelSize);
    const FT_Face face = Face(it->second);
    // Font units are divided by the units per em, then scaled: 1536 of 2048 at 16 pixels gives 12.
    return static_cast<float>(face->ascender) / static_cast<float>(face->units_per_EM) * static_cast<float>(pixelSize);
}

float Font::Descender(int pixelSize) const {
    const auto it = faces_.find(FontStyle::Regular);
    if (it == faces_.end()) return -0.2f * static_cast<float>(pixelSize);
    const FT_Face face = Face(it->second);
    return static_cast<float>(face->descender) / static_cast<float>(face->units_per_EM) * static_cast<float>(pixelSize);
}

float Font::LineHeight(int pixelSize) const {
    const auto it = faces_.find(FontStyle::Regular);
    // The fallback ascender and descender span exactly 1 em, so 1.2 leaves a gap of 0.2 em between
    // lines.
    if (it == faces_.end()) return 1.2f * static_cast<float>(pixelSize);
    const FT_Face face = Face(it->second);
    return static_cast<float>(face->height) / static_cast<float>(face->units_per_EM) * static_cast<float>(pixelSize);
}

}  // namespace engine
