#include "screen/ScenesController.h"

#include "overlays/ModalCanvas.h"
#include "screen/ScreenInfo.h"
#include "common/StatsKeeper.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace quorrix {

void ScenesController::SetState(SceneMode targetSceneMode) {
    currentSceneMode = targetSceneMode;
    ScreenInfo::forceReturnTrue = true;
    const bool mainMenu = targetSceneMode == SceneMode::MainMenu;
    if (!showListInVisualizer) {
        // The explore list screen clears its content here once it exists.
        if (engine::Canvas* canvas = mainMenuCanvas.get()) {
            canvas->SetEnabled(mainMenu);
            canvas->sceneObject().SetActive(mainMenu);
        }
    }
    if (targetSceneMode == SceneMode::Visualizer) {
        StatsKeeper::IncreaseStatTimesBeenToVisualizer();
        // Releasing unused assets is the importer's; nothing is cached by this layer.
    } else {
        ModalCanvas& modal = ModalCanvas::Instance();
        modal.HideLoading();
        modal.HideProgress();
        // The explore and my-uploads list screens fetch again here (unless the list is kept) once they exist.
    }
}

}  // namespace quorrix
