/*
 * Registers the viewer's five scene builders with the scene registry and returns a shared record,
 * whose bridge stays unset until the start scene is built. Caller and builder share that record,
 * and the two viewers' lambdas hold their own copies of the router's pointer.
 */
#include "scenes/viewer/BuildOrder.h"

#include "bridge/CommunicationWithNative.h"
#include "common/ViewerSceneNames.h"
#include "engine/scene/SceneRegistry.h"
#include "scenes/viewer/SceneBuilders.h"

namespace quorrix {

std::shared_ptr<const StartScene> RegisterScenes(std::shared_ptr<QuorrixAPIRouter> router) {
    auto start = std::make_shared<StartScene>();
    engine::SceneRegistry::SetBuildOrder({
        {CommunicationWithNative::startSceneName,
         [start](engine::Scene& scene) { start->bridge = &BuildStartupScene(scene); }},
        {hostedWaitingSceneName, BuildHostedWaitingScene},
        {studioViewerSceneName, [router](engine::Scene& scene) { BuildStudioScene(scene, router); }},
        {arViewerSceneName, [router](engine::Scene& scene) { BuildARViewScene(scene, router); }},
        {sphereOrbitSceneName, BuildSphereOrbitScene},
    });
    return start;
}

}  // namespace quorrix
