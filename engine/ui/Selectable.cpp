/*
 * Works out afresh on each call whether a control may be used.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(sceneObject());
}

// The object must have a RectTransform, as the result is dereferenced at once.
RectTransform& Selectable::rectTransform() const { return *GetComponent<RectTransform>(); }

}  // namespace engine
