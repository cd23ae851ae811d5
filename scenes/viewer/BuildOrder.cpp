#include "scenes/viewer/BuildOrder.h"

#include "bridge/CommunicationWithNative.h"
#include "common/ViewerSceneNames.h"
#include "scenes/viewer/SceneBuilders.h"
#include "engine/scene/SceneRegistry.h"

namespace quorrix {

void RegisterScenes() {
    using engine::SceneRegistry;
    SceneRegistry::Add(CommunicationWithNative::startSceneName, BuildStartupScene);
    SceneRegistry::Add(hostedWaitingSceneName, BuildHostedWaitingScene);
    SceneRegistry::Add(studioViewerSceneName, BuildStudioScene);
    SceneRegistry::Add(arViewerSceneName, BuildARViewScene);
}

}  // namespace quorrix
