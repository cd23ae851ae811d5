#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Texture;

// A texture, or the part of it in `uvRect`, stretched over its rectangle.
class RawImage final : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

protected:
    void Populate(UiDrawList& list, glm::vec4 tint) const override;
};

}  // namespace engine
