/*
 * Hands the scene registry a single named builder, whose lambda holds the router and the feeds by
 * value, so the shared objects live as long as it does.
 */
#include "scenes/app/BuildOrder.h"

#include "app/feeds/SceneStatusData.h"
#include "engine/scene/SceneRegistry.h"
#include "scenes/app/SceneBuilders.h"

namespace quorrix {

void RegisterAppScenes(std::shared_ptr<QuorrixAPIRouter> router, FeedAssets feeds) {
    if (!feeds.sceneStatusData) feeds.sceneStatusData = std::make_shared<SceneStatusData>();
    engine::SceneRegistry::SetBuildOrder({
        {appStartSceneName, [router, feeds](engine::Scene& scene) { BuildAppStartScene(scene, *router, feeds); }},
    });
}

}  // namespace quorrix
