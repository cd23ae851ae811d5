/*
 * Sizes a raw image from a parent rectangle's width and the texture's aspect ratio.
 */
#include "ui/UIUtils.h"

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace quorrix {
namespace {

// Starts at the object itself, so a rectangle there is found before any parent's. Null when the
// chain has none, and the caller then leaves the size alone.
engine::RectTransform* NearestRect(engine::SceneObject& object) {
    for (engine::Transform* at = &object.transform(); at; at = at->parent())
        if (auto* rect = at->sceneObject().GetComponent<engine::RectTransform>()) return rect;
    return nullptr;
}

}  // namespace

glm::vec2 UIUtils::SizeToParent(engine::RawImage& image, float padding, engine::RectTransform* parent) {
    if (!parent) parent = NearestRect(image.sceneObject());
    engine::RectTransform& own = image.rectTransform();
    using Axis = engine::RectTransform::Axis;
    if (!image.texture) {
        own.SetSizeWithCurrentAnchors(Axis::Horizontal, 0.0f);
        own.SetSizeWithCurrentAnchors(Axis::Vertical, 0.0f);
    } else if (parent) {
        glm::vec2 size = parent->size();
        const long degrees = std::lround(own.transform().localEulerAngles().z);
        // The double modulo also handles negative angles: -90 gives -90, then 90, and 270 gives
        // 90, so a quarter turn either way swaps the sides.
        if (((degrees % 180) + 180) % 180 == 90) size = {size.y, size.x};
        // The height follows from the width: a parent 400 wide, padding 0.1 and a 200 by 100
        // texture give 360 by 180.
        const float width = (1.0f - padding) * size.x;
        const float aspect = static_cast<float>(image.texture->width()) / static_cast<float>(image.texture->height());
        own.SetSizeWithCurrentAnchors(Axis::Horizontal, width);
        own.SetSizeWithCurrentAnchors(Axis::Vertical, width / aspect);
    }
    return own.sizeDelta;
}

}  // namespace quorrix
