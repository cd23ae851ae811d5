/*
 * Inverts the object's own active flag; without an object nothing happens.
 */
#include "ui/ToggleGameObject.h"

#include "engine/scene/SceneObject.h"

namespace quorrix {

void ToggleGameObject::Toggle() {
    if (objectToToggle) objectToToggle->SetActive(!objectToToggle->activeSelf());
}

}  // namespace quorrix
