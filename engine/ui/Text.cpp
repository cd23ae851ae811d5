/*
 * Turns a label's string into placed glyphs and those glyphs into quads, and answers pointer
 * questions about links. Everything goes through Layout(), which parses and lays out the text
 * again when an input has changed and otherwise returns the stored result. Measuring, link lookup,
 * plain-text extraction and drawing therefore all see the same glyph positions. The const methods
 * share that mutable cache, so even a getter may rebuild it.
 */
#include "engine/ui/Text.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// Floats are compared exactly, so the slightest change of size or rectangle causes a new layout. A
// field added to TextLayoutOptions must be compared here too, or changing it would leave the old
// layout in use.
bool SameOptions(const TextLayoutOptions& a, const TextLayoutOptions& b) {
    return a.fontSize == b.fontSize && a.area.x == b.area.x && a.area.y == b.area.y && a.area.width == b.area.width &&
           a.area.height == b.area.height && a.horizontal == b.horizontal && a.vertical == b.vertical &&
           a.wordWrap == b.wordWrap && a.lineSpacing == b.lineSpacing;
}

}  // namespace

// The returned reference points into the cache: a later call made after an input changed
// overwrites what it refers to.
const TextLayoutResult& Text::Layout() const {
    TextLayoutOptions options;
    options.fontSize = fontSize;
    options.area = rectTransform().rect();
    options.horizontal = horizontalAlignment;
    options.vertical = verticalAlignment;
    options.wordWrap = wordWrap;
    options.lineSpacing = lineSpacing;
    if (!cache_.valid || cache_.text != text || cache_.richText != richText || !SameOptions(cache_.options, options)) {
        cache_.text = text;
        cache_.richText = richText;
        cache_.options = options;
        cache_.parsed = ParseRichText(text, richText);
        cache_.layout = LayoutText(cache_.parsed, options, Font::Default());
        cache_.valid = true;
    }
    return cache_.layout;
}

const std::vector<std::string>& Text::linkIds() const {
    // Called for its side effect: it brings cache_.parsed up to date before the ids are read.
    Layout();
    return cache_.parsed.linkIds;
}

// Rebuilt from the placed glyphs, so sprites are left out, and so are newlines, which layout uses
// up when it starts a line.
std::string Text::GetParsedText() const {
    std::string out;
    for (const PlacedGlyph& g : Layout().glyphs)
        if (g.spriteName.empty()) out += EncodeUtf8(std::u32string_view(&g.codepoint, 1));
    return out;
}

float Text::preferredWidth() const { return Layout().preferredSize.x; }
float Text::preferredHeight() const { return Layout().preferredSize.y; }

int Text::FindIntersectingLink(glm::vec2 screen) const {
    const auto local = rectTransform().ScreenToLocal(screen);
    if (!local) return -1;
    // Cells are in the label's own coordinates, hence the conversion above. Each is as tall as its
    // line, so a pointer above a small letter still hits its link.
    for (const PlacedGlyph& g : Layout().glyphs)
        if (g.linkIndex >= 0 && g.cell.Contains(*local)) return g.linkIndex;
    return -1;
}

std::optional<std::string> Text::LinkAt(glm::vec2 screen) const {
    const int index = FindIntersectingLink(screen);
    if (index < 0) return std::nullopt;
    return linkIds().at(static_cast<std::size_t>(index));
}

void Text::Populate(UiDrawList& list, glm::vec4 tint) const {
    const TextLayoutResult& layout = Layout();
    Font& font = Font::Default();
    GlyphAtlas& atlas = GlyphAtlas::Default();
    // A colour tag replaces the tint's RGB but keeps its fade: a tag alpha of 0.5 under a tint
    // alpha of 0.8 draws at 0.4.
    auto colorOf = [&tint](const PlacedGlyph& g) {
        if (!g.color) return tint;
        return glm::vec4(glm::vec3(*g.color), g.color->a * tint.a);
    };
    const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
    // Marks get their own pass before any glyph, so a mark cannot cover part of a neighbouring
    // letter that reaches into its cell.
    for (const PlacedGlyph& g : layout.glyphs)
        if (g.mark) AddQuad(list, nullptr, g.cell, whole, glm::vec4(glm::vec3(*g.mark), g.mark->a * tint.a));
    for (const PlacedGlyph& g : layout.glyphs) {
        const glm::vec4 glyphColor = colorOf(g);
        if (!g.spriteName.empty()) {
            const auto it = spriteAsset.find(g.spriteName);
            // An unknown or null sprite draws nothing, but the layout has already reserved its
            // advance, so a gap stays.
            if (it == spriteAsset.end() || !it->second) continue;
            const Sprite& sprite = *it->second;
            const float size = static_cast<float>(g.pixelSize);
            Rect uv = whole;
            if (sprite.texture && sprite.texture->width() > 0 && sprite.texture->height() > 0) {
                const auto w = static_cast<float>(sprite.texture->width());
                const auto h = static_cast<float>(sprite.texture->height());
                // Pixels become texture fractions: a sprite 32 wide in a texture 128 wide spans
                // 0.25.
                uv = {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
            }
            // The square is shifted from the baseline by the font's descender. Its colour is
            // white, so sprites keep their own colours and take only the tint's alpha.
            AddQuad(list, sprite.texture.get(), {g.pen.x, g.pen.y + font.Descender(g.pixelSize), size, size}, uv,
                    glm::vec4(1.0f, 1.0f, 1.0f, tint.a));
            continue;
        }
        const Glyph& glyph = font.GetGlyph(g.style, g.codepoint, g.pixelSize);
        // A glyph without pixels adds no quad but still reaches the underline below, which keeps
        // the line unbroken across spaces.
        if (glyph.width > 0 && glyph.height > 0) {
            // Y grows upwards and bearingY is the glyph's top above the baseline: with bearingY 20
            // and height 26 the bottom edge lies 6 below it.
            const Rect area{g.pen.x + static_cast<float>(glyph.bearingX),
                            g.pen.y + static_cast<float>(glyph.bearingY - glyph.height), static_cast<float>(glyph.width),
                            static_cast<float>(glyph.height)};
            AddQuad(list, atlas.texture(), area, atlas.UvOf(g.style, g.codepoint, g.pixelSize, glyph), glyphColor);
        }
        if (g.underline) {
            // At 36 pixels the line is 2.16 thick; at 10 it would be 0.6 and is raised to 1 so
            // that it stays visible.
            const float thickness = std::max(1.0f, static_cast<float>(g.pixelSize) * 0.06f);
            AddQuad(list, nullptr, {g.pen.x, g.pen.y - static_cast<float>(g.pixelSize) * 0.1f, g.advance, thickness},
                    whole, glyphColor);
        }
    }
}

}  // namespace engine
