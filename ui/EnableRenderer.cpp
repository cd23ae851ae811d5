/*
 * Switches the renderer on and sets its local scale back to 1 at every update, undoing changes
 * made in between.
 */
#include "ui/EnableRenderer.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace quorrix {

void EnableRenderer::Enable() {
    if (targetRenderer) targetRenderer->SetEnabled(true);
}

void EnableRenderer::OnUpdate() {
    Enable();
    if (targetRenderer) targetRenderer->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace quorrix
