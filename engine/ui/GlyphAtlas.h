#pragma once

#include "engine/render/Image.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/Rect.h"

#include <map>
#include <memory>
#include <tuple>

namespace engine {

class Texture2D;
struct Glyph;

// The glyphs drawn so far, packed in rows into one white picture whose alpha is the glyph's coverage. Kept
// in memory and uploaded when it changed; when full it starts over.
class GlyphAtlas {
public:
    static GlyphAtlas& Default();

    Texture2D* texture() const { return texture_.get(); }
    // Hands the glyphs packed since the last call to the texture (before drawing).
    void Sync();
    // The glyph's texture coordinates (from the lower left), packing it on first use.
    Rect UvOf(FontStyle style, char32_t codepoint, int pixelSize, const Glyph& glyph);

    ~GlyphAtlas();

private:
    GlyphAtlas();

    static constexpr int kSize = 1024;
    std::unique_ptr<Texture2D> texture_;
    Image image_;
    bool dirty_ = false;
    std::map<std::tuple<FontStyle, char32_t, int>, Rect> placed_;
    int penX_ = 1;
    int penY_ = 1;
    int rowHeight_ = 0;
};

}  // namespace engine
