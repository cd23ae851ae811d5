#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>

namespace engine {

// A stretch of text with one style, or one inline sprite, as the rich-text tags set it.
struct RichTextRun {
    std::u32string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<glm::vec4> color;
    std::optional<glm::vec4> mark;
    // Multiplies the label's font size (a size tag in per cent), or replaces it (a size tag in pixels).
    float sizeScale = 1.0f;
    std::optional<float> absoluteSize;
    int linkIndex = -1;
    // An inline sprite's name; `text` is empty then.
    std::string spriteName;
};

}  // namespace engine
