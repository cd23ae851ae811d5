#include "scenes/app/BuildOrder.h"

#include "engine/scene/SceneRegistry.h"
#include "scenes/app/SceneBuilders.h"

namespace quorrix {

void RegisterAppScenes(std::shared_ptr<QuorrixAPIRouter> router) {
    engine::SceneRegistry::SetBuildOrder({
        {appStartSceneName, [router](engine::Scene& scene) { BuildAppStartScene(scene, *router); }},
    });
}

}  // namespace quorrix
