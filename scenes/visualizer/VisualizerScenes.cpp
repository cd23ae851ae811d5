/*
 * Names the setup scenes and pairs each name with its builder, then moves the pairs into the
 * global scene registry. The builders keep a reference to `hub` and run when their scene is
 * loaded.
 */
#include "scenes/visualizer/VisualizerScenes.h"

#include "scenes/visualizer/SetupSceneBuilders.h"

namespace quorrix {

std::array<std::string, 5> VisualizerSceneNames() {
    return {"visualizer_Lightweight", "visualizer_OnPrem", "visualizer_Studio", "visualizer_AR", "visualizer_VR"};
}

std::vector<engine::SceneRegistry::Entry> VisualizerScenes(VisualizerController& hub) {
    const std::array<std::string, 5> names = VisualizerSceneNames();
    // The setup's value is the index, so the name array has to follow the enum's order; the list
    // below may be in any order.
    const auto name = [&names](VisualizerSetup setup) { return names[static_cast<std::size_t>(setup)]; };
    return {
        {name(VisualizerSetup::Lightweight), [&hub](engine::Scene& scene) { BuildLightweightScene(scene, hub); }},
        {name(VisualizerSetup::Studio), [&hub](engine::Scene& scene) { BuildStudioSetupScene(scene, hub); }},
        {name(VisualizerSetup::AR), [&hub](engine::Scene& scene) { BuildARSetupScene(scene, hub); }},
        {name(VisualizerSetup::OnPrem), [&hub](engine::Scene& scene) { BuildOnPremSetupScene(scene, hub); }},
        {name(VisualizerSetup::VR), [&hub](engine::Scene& scene) { BuildVRSetupScene(scene, hub); }},
    };
}

void AddVisualizerScenes(VisualizerController& hub) {
    // The loop keeps the returned list alive, so its entries can be moved from.
    for (engine::SceneRegistry::Entry& entry : VisualizerScenes(hub))
        engine::SceneRegistry::Add(std::move(entry.name), std::move(entry.builder));
}

}  // namespace quorrix
