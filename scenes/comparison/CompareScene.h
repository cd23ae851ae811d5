#pragma once

#include <memory>
#include <vector>

#include "common/DeployTargetController.h"
#include "viewer/comparison/ClipPairFolder.h"
#include "engine/scene/Scene.h"

namespace quorrix {

inline constexpr const char* compareSceneName = "VisualizationTool";

struct CompareSceneContent {
    std::vector<VisualiationTool::ClipPairFiles> takes;  // at least one
    std::shared_ptr<const DeployTargetController> deployTargets;
};

// The comparison: the floor, four characters (input and reconstruction, each travelling and in place) with
// their labels, the orbit camera rig, the controller with every take's clips, and its switches on screen.
void BuildCompareScene(engine::Scene& scene, const CompareSceneContent& content);

}  // namespace quorrix
