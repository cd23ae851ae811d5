#include "scenes/viewer/StudioPackageOptions.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "motion/retarget/ModelManager.h"
#include "motion/retarget/ModelOption.h"
#include "motion/retarget/ModelPanel.h"
#include "scenes/parts/Widgets.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

namespace {

// Shared by every studio scene for the life of the program, as the packages folder is.
ModelManager& StudioModelManager() {
    static ModelManager manager;
    return manager;
}

}  // namespace

void BuildStudioPackageOptions(PlaybackController& controller, engine::RectTransform& content) {
    // The template of the options, inactive in the grid that lays out its copies.
    engine::RectTransform& templateRect =
        widgets::Element("ModelOption", content.transform(), widgets::Box::At({0.0f, 1.0f}, {}, {80.0f, 80.0f}));
    auto* option = templateRect.sceneObject().AddComponent<ModelOption>();
    option->thumbnail = templateRect.sceneObject().AddComponent<engine::RawImage>();
    templateRect.sceneObject().SetActive(false);

    // Made inactive so that the panel lists the packages once its references are set; without a rectangle
    // of its own the grid leaves it out.
    engine::SceneObject& holder = *engine::SceneObject::Create("ModelPanel", &content.transform());
    holder.SetActive(false);
    auto* panel = holder.AddComponent<ModelPanel>();
    panel->manager = &StudioModelManager();
    panel->basePrefab = option;
    panel->OnModelPlaced.Subscribe(controller, [target = &controller](engine::SceneObject& character) {
        target->ShowPackageCharacter(character);
    });
    holder.SetActive(true);
}

}  // namespace quorrix
