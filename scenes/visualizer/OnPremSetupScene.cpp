#include "scenes/visualizer/SetupSceneBuilders.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "motion/live/AIOutputPlayback.h"
#include "motion/live/RigDebugger.h"
#include "motion/ai/AIPlaybackRig.h"
#include "motion/retarget/CharacterGenerator.h"
#include "viewer/visualizer/AnimationController.h"

namespace quorrix {
namespace {

// The character the live poses drive: the poses carry the root's place, so every driven character stands
// at the same spot.
constexpr float kLiveCharacterHeight = 1.75f;

// The driven character's bones as lines, off until asked for: the debugger's own lines in magenta, the placed
// elements in cyan, colours no character or floor here wears.
void AddRigDebugger(engine::SceneObject& model, engine::Transform& content) {
    engine::SceneObject* element = engine::SceneObject::Create("RigDebugElement", &content);
    element->SetLayer(model.layer());
    auto* elementLine = element->AddComponent<engine::LineRenderer>();
    elementLine->color = {0.0f, 1.0f, 1.0f, 1.0f};
    elementLine->width = 4.0f;
    auto* elementTemplate = element->AddComponent<RigDebugElement>();
    elementTemplate->line = elementLine;
    element->SetActive(false);

    auto* debugger = model.AddComponent<RigDebugger>();
    debugger->lineColor = {1.0f, 0.0f, 1.0f, 1.0f};
    debugger->rootNode = model.transform().FindDeep("Hips");
    debugger->debugElement = elementTemplate;
    debugger->SetEnabled(false);
}

}  // namespace

void BuildOnPremSetupScene(engine::Scene&, VisualizerController& hub) {
    const SetupStage stage = BuildSetupStage(hub);
    VisualizerCamera& camera = stage.camera;
    hub.OnLoadedVisualizer.Subscribe(
        camera, [&camera](VisualizerSetup setup, const VisualizerController::Scan& scan) { camera.LoadSettings(setup, scan); });
    stage.environment.SetGen3Preset();

    // Live poses come as right-handed pose vectors, one at a time: the reader has no text of its own here.
    AIPlaybackRig::Settings settings;
    settings.isRightHanded = true;
    engine::Result<AIPlaybackRig> rig = AIPlaybackRig::Build(stage.content, nullptr, settings);
    if (!rig) {
        engine::Log::Error("The live view has no AI player: " + rig.error());
        return;
    }
    engine::SceneObject* model = CharacterGenerator::Build({"Ada", kLiveCharacterHeight}, &stage.content);
    auto* driven = model->AddComponent<AIModel>();
    driven->SetupAuto();
    rig->player->aiModels.push_back(driven);
    AddRigDebugger(*model, stage.content);
    rig->player->sceneObject().AddComponent<AIOutputPlayback>();

    auto* animation = engine::SceneObject::Create("AnimationController")->AddComponent<AnimationController>();
    animation->visualizer = &hub;
}

}  // namespace quorrix
