#include "scenes/BuildOrder.h"

#include "core/CommunicationWithNative.h"
#include "scenes/SceneBuilders.h"
#include "engine/scene/SceneRegistry.h"

namespace quorrix {

void RegisterScenes() {
    using engine::SceneRegistry;
    SceneRegistry::Add(CommunicationWithNative::startSceneName, BuildStartupScene);
    SceneRegistry::Add(hostedWaitingSceneName, BuildHostedWaitingScene);
    SceneRegistry::Add("visualizer_StudioDesktopAndMobile", BuildStudioScene);
    SceneRegistry::Add("visualizer_ARView", BuildARViewScene);
}

}  // namespace quorrix
