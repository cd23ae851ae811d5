/*
 * Scans the renderers found through the object's children and stops at the first active one;
 * finding no renderers counts as visible.
 */
#include "engine/anim/RendererVisibility.h"

#include "engine/render/RendererComponent.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool AnyRendererVisible(const SceneObject& object) {
    const auto renderers = object.GetComponentsInChildren<RendererComponent>(true);
    if (renderers.empty()) return true;
    for (const RendererComponent* renderer : renderers)
        if (renderer->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace engine
