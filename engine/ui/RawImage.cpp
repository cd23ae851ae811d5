/*
 * Draws its texture as one quad; Graphic::Draw then maps it to the screen.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Populate(UiDrawList& list, glm::vec4 tint) const {
    AddQuad(list, texture.get(), rectTransform().rect(), uvRect, tint);
}

}  // namespace engine
