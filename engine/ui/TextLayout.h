#pragma once

#include "engine/ui/FontStyle.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichTextParser.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Font;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextLayoutOptions {
    float fontSize = 36.0f;
    Rect area;  // where the text goes, in the label's own coordinates
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wordWrap = true;
    float lineSpacing = 0.0f;  // extra pixels between lines
};

// One character (or inline sprite) placed on its line.
struct PlacedGlyph {
    char32_t codepoint = 0;
    FontStyle style = FontStyle::Regular;
    int pixelSize = 0;
    glm::vec2 pen{0.0f};  // on the baseline
    float advance = 0.0f;
    Rect cell;            // the advance times the line's height: what the pointer hits
    std::optional<glm::vec4> color;
    std::optional<glm::vec4> mark;
    bool underline = false;
    int linkIndex = -1;
    std::string spriteName;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    // The size the text needs without wrapping narrower than it has to.
    glm::vec2 preferredSize{0.0f};
};

TextLayoutResult LayoutText(const RichText& text, const TextLayoutOptions& options, Font& font);

}  // namespace engine
