/*
 * Pairs four scene names with the functions that build them. A name used to open one of these
 * scenes has to match the constant registered here.
 */
#include "scenes/BuildOrder.h"

#include "core/CommunicationWithNative.h"
#include "core/ViewerSceneNames.h"
#include "scenes/SceneBuilders.h"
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
