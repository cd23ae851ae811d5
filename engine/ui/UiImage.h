#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace engine {

// A sprite (or a plain colour without one) in its rectangle; optionally only a filled part of it.
class UiImage final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0 fills from the left (or bottom), 1 from the right (or top).
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    // Fits the sprite inside the rectangle without stretching it.
    bool preserveAspect = false;

    // The part of its rectangle the picture covers, in its own coordinates.
    Rect DrawnArea() const;

protected:
    void Populate(UiDrawList& list, glm::vec4 tint) const override;
};

}  // namespace engine
