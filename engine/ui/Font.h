#pragma once

#include "engine/ui/FontStyle.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {

// One rendered glyph: its coverage bitmap (rows from the top) and where it sits on the baseline.
struct Glyph {
    float advance = 0.0f;
    int bearingX = 0;  // from the pen to the bitmap's left edge
    int bearingY = 0;  // from the baseline up to the bitmap's top row
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// The interface's typeface in its four styles, read with FreeType from the DejaVu Sans files in the font
// folder: the setting "UI_FONT_DIR", else Debian's /usr/share/fonts/truetype/dejavu. Without the files it
// logs once and measures every character as 0.6 em with nothing drawn, so layout still works.
class Font {
public:
    static Font& Default();
    ~Font();

    bool loaded() const { return !faces_.empty(); }
    const Glyph& GetGlyph(FontStyle style, char32_t codepoint, int pixelSize);
    float Ascender(int pixelSize) const;
    float Descender(int pixelSize) const;  // negative: below the baseline
    float LineHeight(int pixelSize) const;

private:
    Font();
    void Load(const std::filesystem::path& folder);

    void* library_ = nullptr;
    std::map<FontStyle, void*> faces_;
    std::map<std::tuple<FontStyle, char32_t, int>, Glyph> cache_;
};

}  // namespace engine
