#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

// The top bar's objects, for the scene's own controls to reach.
class VisualizerTopUI : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> quorrixWatermark;
    engine::Ref<engine::SceneObject> modelSelector;
    engine::Ref<engine::SceneObject> burguerMenu;
    engine::Ref<engine::SceneObject> backArrow;
    engine::Ref<engine::SceneObject> arView;
};

}  // namespace quorrix
