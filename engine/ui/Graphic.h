#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/UiDrawList.h"

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class RectTransform;

// An element that draws into its rectangle and can be hit by the pointer.
class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // Adds its quads, in screen pixels, with its colour's alpha multiplied by `alpha`.
    void Draw(UiDrawList& list, float alpha) const;
    // Whether a pointer at this screen point hits it (its rectangle by default).
    virtual bool HitTest(glm::vec2 screen) const;

protected:
    void OnCreate() override;
    // Quads in its own rectangle's coordinates; Draw maps them to the screen.
    virtual void Populate(UiDrawList& list, glm::vec4 tint) const = 0;
    // One quad over `area` with the given texture coordinates.
    static void AddQuad(UiDrawList& list, Texture* texture, const Rect& area, const Rect& uv, glm::vec4 tint);
};

}  // namespace engine
