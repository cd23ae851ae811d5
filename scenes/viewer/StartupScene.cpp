#include "bridge/CommunicationWithNative.h"
#include "scenes/viewer/SceneBuilders.h"

namespace quorrix {

// The bridge's object with its back button and labels as children, so that they stay with the bridge.
CommunicationWithNative& BuildStartupScene(engine::Scene&) {
    using engine::SceneObject;
    SceneObject* holder = SceneObject::Create(bridgeObjectName);
    auto* bridge = holder->AddComponent<CommunicationWithNative>();
    bridge->backButtonGO = SceneObject::Create("BackButton", &holder->transform());
    bridge->labelWarmingUp = SceneObject::Create("LabelWarmingUp", &holder->transform());
    return *bridge;
}

}  // namespace quorrix
