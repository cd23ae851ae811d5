/*
 * Finds the label on its own object and switches that object with the text it is given.
 */
#include "ui/HideWhenInput.h"

#include "engine/scene/SceneObject.h"

namespace quorrix {

void HideWhenInput::OnCreate() { label = sceneObject().GetComponent<engine::Text>(); }

void HideWhenInput::SetVisibility(const std::string& input) {
    if (label) label->sceneObject().SetActive(input.empty());
}

}  // namespace quorrix
