/*
 * Packs glyph coverage left to right in rows, one texel apart, and remembers each place by style,
 * codepoint and pixel size. UvOf writes only to the in-memory image and marks it dirty. Sync must
 * then run before drawing, or newly packed glyphs are missing from the texture.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

namespace engine {

GlyphAtlas& GlyphAtlas::Default() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : image_(kSize, kSize) {
    for (std::size_t i = 0; i < image_.pixels.size(); i += 4) {
        image_.pixels[i] = image_.pixels[i + 1] = image_.pixels[i + 2] = 255;
        image_.pixels[i + 3] = 0;
    }
    texture_ = std::make_unique<Texture2D>(image_);
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Sync() {
    if (!dirty_) return;
    texture_->SetPixels(image_);
    dirty_ = false;
}

Rect GlyphAtlas::UvOf(FontStyle style, char32_t codepoint, int pixelSize, const Glyph& glyph) {
    const auto key = std::make_tuple(style, codepoint, pixelSize);
    if (auto it = placed_.find(key); it != placed_.end()) return it->second;
    // A glyph that cannot fit with its borders even in an empty atlas gets an empty rectangle and
    // is not remembered.
    if (glyph.width + 2 > kSize || glyph.height + 2 > kSize) return {};
    if (penX_ + glyph.width + 1 > kSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    Image& image = image_;
    // Tested after the row change, because that is what moves the pen down.
    if (penY_ + glyph.height + 1 > kSize) {
        // Full: start over; labels ask again for what they draw next.
        placed_.clear();
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 0;
        penX_ = penY_ = 1;
        rowHeight_ = 0;
    }
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            image.pixels[(static_cast<std::size_t>(penY_ + y) * kSize + static_cast<std::size_t>(penX_ + x)) * 4 + 3] =
                glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)];
    dirty_ = true;
    const float size = static_cast<float>(kSize);
    // Image rows count from the top, coordinates from the bottom: a 10x12 glyph at pen (1, 1) gets
    // y = (1024 - 1 - 12) / 1024.
    const Rect uv{static_cast<float>(penX_) / size, static_cast<float>(kSize - penY_ - glyph.height) / size,
                  static_cast<float>(glyph.width) / size, static_cast<float>(glyph.height) / size};
    placed_[key] = uv;
    penX_ += glyph.width + 1;
    rowHeight_ = std::max(rowHeight_, glyph.height);
    return uv;
}

}  // namespace engine
