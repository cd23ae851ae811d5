#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// A rich-text label: its text laid out in its rectangle with the tags RichTextParser knows, drawn with the
// interface's font. Inline sprites come from `spriteAsset` by name.
class Text final : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;
    bool richText = true;
    bool wordWrap = true;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    float lineSpacing = 0.0f;
    std::map<std::string, std::shared_ptr<Sprite>> spriteAsset;

    const TextLayoutResult& Layout() const;
    const std::vector<std::string>& linkIds() const;
    // The text without its tags.
    std::string GetParsedText() const;
    float preferredWidth() const;
    float preferredHeight() const;

    // The index of the link under a screen point, or -1.
    int FindIntersectingLink(glm::vec2 screen) const;
    std::optional<std::string> LinkAt(glm::vec2 screen) const;

protected:
    void Populate(UiDrawList& list, glm::vec4 tint) const override;

private:
    struct Cache {
        std::string text;
        TextLayoutOptions options;
        bool richText = true;
        RichText parsed;
        TextLayoutResult layout;
        bool valid = false;
    };
    mutable Cache cache_;
};

}  // namespace engine
