#include "screen/CanvasDPIScaler.h"

#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "screen/ScreenWatcher.h"

namespace quorrix {

void CanvasDPIScaler::OnCreate() { scaler = sceneObject().GetComponent<engine::CanvasScaler>(); }

void CanvasDPIScaler::OnEnable() {
    UpdateScaleFactor();
    // Kept while disabled, as the screen watcher outlives the canvas's changes; it ends with the component.
    ScreenWatcher::Instance().OnResolutionChange.Subscribe(*this, [this](engine::Resolution, float) { UpdateScaleFactor(); });
}

void CanvasDPIScaler::UpdateScaleFactor() {
    if (scaler && baseDpi > 0) scaler->scaleFactor = engine::Screen::dpi() / static_cast<float>(baseDpi);
}

}  // namespace quorrix
