/*
 * Switches a hint object on and off, with an optional timer that Show restarts and Hide cancels.
 */
#include "overlays/Tooltip.h"

#include "common/StatsKeeper.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void Tooltip::ShowOrHideForStart() {
    // The limit is inclusive: 3 still shows the hint at a count of 3 but not at 4. A negative
    // limit turns this rule off.
    const bool firstVisits = showOnStartFirstXTimesInVisualizer >= 0 &&
                             showOnStartFirstXTimesInVisualizer >= StatsKeeper::statTimesBeenToVisualizer();
    if (showOnStart || firstVisits) Show();
    else Hide();
}

void Tooltip::Show() {
    if (engine::SceneObject* tip = tooltipGO.get()) tip->SetActive(true);
    showTriggeredTime = engine::Time::time();
    if (autoHideAfterTime > -1.0f) {
        // Showing again restarts the full wait.
        StopRoutine(autoHide_);
        autoHide_ = StartRoutine(AutoHide());
    }
}

void Tooltip::Hide() {
    // Stops the wait first, so an old timer cannot hide a hint shown later.
    StopRoutine(autoHide_);
    if (engine::SceneObject* tip = tooltipGO.get()) tip->SetActive(false);
}

engine::Routine Tooltip::AutoHide() {
    co_await engine::WaitSeconds{autoHideAfterTime};
    Hide();
}

}  // namespace quorrix
