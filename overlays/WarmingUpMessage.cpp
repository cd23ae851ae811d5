#include "overlays/WarmingUpMessage.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"

namespace quorrix {

void WarmingUpMessage::OnCreate() {
    if (!RegisterInstance()) return;
    SetWarmingUpActive(false);
    UpdateProgress(0.0f);
    // Hiding on the hub's loaded-setup and back-button events is subscribed once the visualizer hub exists.
}

void WarmingUpMessage::SetWarmingUpActive(bool value) {
    if (engine::SceneObject* panel = warmingUp.get()) panel->SetActive(value);
}

void WarmingUpMessage::UpdateProgress(float progress) {
    if (engine::Slider* bar = slider.get()) bar->SetValue(progress);
}

}  // namespace quorrix
