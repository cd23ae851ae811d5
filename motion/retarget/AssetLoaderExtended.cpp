/*
 * Calls the base setup first, then looks for a legacy animation on the root to silence; null
 * options or auto-play leave the base result untouched.
 */
#include "motion/retarget/AssetLoaderExtended.h"

#include "engine/anim/Animation.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void AssetLoaderExtended::SetupAnimation(engine::SceneObject& root, const engine::ModelImporterOptions* options) {
    engine::AssetLoader::SetupAnimation(root, options);
    if (!options || !options->useLegacyAnimations || options->autoPlayAnimations) return;
    if (auto* animation = root.GetComponent<engine::Animation>()) animation->playAutomatically = false;
}

}  // namespace quorrix
