/*
 * Looks up the link under the point where the press began, not where it ended; without a link
 * there, nothing is raised.
 */
#include "ui/TextMeshProLinkAction.h"

#include "engine/scene/SceneObject.h"

namespace quorrix {

void TextMeshProLinkAction::OnCreate() {
    if (!textMesh) textMesh = sceneObject().GetComponent<engine::Text>();
}

void TextMeshProLinkAction::OnPointerClick(engine::PointerEventData& e) {
    if (!textMesh) return;
    if (const std::optional<std::string> link = textMesh->LinkAt(e.pressPosition)) onClick.Invoke(*link);
}

}  // namespace quorrix
