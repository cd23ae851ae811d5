#include "scenes/viewer/BuildOrder.h"

#include "bridge/CommunicationWithNative.h"
#include "common/ViewerSceneNames.h"
#include "engine/scene/SceneRegistry.h"
#include "scenes/viewer/SceneBuilders.h"

namespace quorrix {

std::shared_ptr<const StartScene> RegisterScenes() {
    auto start = std::make_shared<StartScene>();
    engine::SceneRegistry::SetBuildOrder({
        {CommunicationWithNative::startSceneName,
         [start](engine::Scene& scene) { start->bridge = &BuildStartupScene(scene); }},
        {hostedWaitingSceneName, BuildHostedWaitingScene},
        {studioViewerSceneName, BuildStudioScene},
        {arViewerSceneName, BuildARViewScene},
    });
    return start;
}

}  // namespace quorrix
