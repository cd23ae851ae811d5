#pragma once

#include "screen/SceneMode.h"
#include "common/SingletonRef.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace quorrix {

// Which mode the standalone app is in: the main menu with its lists, or the viewer.
class ScenesController : public SingletonRef<ScenesController> {
public:
    bool inVisualizerRightNow = false;
    float leftPanelOffset = 186.0f;
    // While set, the list stays beside the viewer and the main-menu canvas is left alone.
    bool showListInVisualizer = false;
    engine::Ref<engine::RectTransform> studioCanvasRect;
    engine::Ref<engine::Canvas> mainMenuCanvas;
    SceneMode currentSceneMode = SceneMode::MainMenu;

    void SetState(SceneMode targetSceneMode);

protected:
    void OnStart() override { showListInVisualizer = false; }
};

}  // namespace quorrix
