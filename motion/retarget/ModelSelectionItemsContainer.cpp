/*
 * Looks the button container up on demand, searching again on each call while the cached reference
 * is null.
 */
#include "motion/retarget/ModelSelectionItemsContainer.h"

#include "engine/scene/SceneManager.h"

namespace quorrix {

ModelSelectionItemsContainer* ModelSelectionItemsContainer::instance() {
    if (!_instance) _instance = engine::FindObjectOfType<ModelSelectionItemsContainer>();
    return _instance.get();
}

}  // namespace quorrix
