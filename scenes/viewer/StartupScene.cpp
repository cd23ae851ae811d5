#include "bridge/CommunicationWithNative.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/viewer/SceneBuilders.h"

namespace quorrix {

// The bridge's object with its back button and labels as children, so that they stay with the bridge; the
// interface layer that shows its messages outlives the scene like the bridge.
CommunicationWithNative& BuildStartupScene(engine::Scene& scene) {
    BuildInterfaceLayer(scene);
    using engine::SceneObject;
    SceneObject* holder = SceneObject::Create(bridgeObjectName);
    auto* bridge = holder->AddComponent<CommunicationWithNative>();
    bridge->backButtonGO = SceneObject::Create("BackButton", &holder->transform());
    bridge->labelWarmingUp = SceneObject::Create("LabelWarmingUp", &holder->transform());
    return *bridge;
}

}  // namespace quorrix
