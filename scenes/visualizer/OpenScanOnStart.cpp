/*
 * Opens one scan once a user is logged in, and registers the visualizer's scenes with the router
 * and back button they need.
 */
#include "scenes/visualizer/OpenScanOnStart.h"

#include "common/RoutineHelper.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Routine.h"
#include "overlays/ShowErrorMessage.h"
#include "scenes/visualizer/VisualizerScenes.h"
#include "viewer/visualizer/OpenScan.h"

namespace quorrix {
namespace {

// Suspends until a user is present and waits on if nobody logs in. The hub and router are held by
// reference across that wait, so both must outlive it.
engine::Routine OpenAfterLogin(VisualizerController& hub, QuorrixAPIRouter& router, std::int32_t id) {
    co_await engine::WaitUntil{[&router] { return router.LoggedUser().has_value(); }};
    OpenScan(hub, router, id, [id](const ErrorResponse& error) {
        ShowErrorMessage("The scan " + std::to_string(id) + " cannot be opened: " + engine::Excerpt(error.Text(), 512));
    });
}

}  // namespace

void AddVisualizerScenes(VisualizerController& hub, QuorrixAPIRouter& router) {
    hub.router = &router;
    AddVisualizerScenes(hub);
    hub.OnBackButton.Subscribe(hub, [&hub] { hub.UnloadVisualizerAsync(); });
}

void OpenScanOnStart(VisualizerController& hub, QuorrixAPIRouter& router, std::int32_t id) {
    RoutineHelper::StartRoutine(OpenAfterLogin(hub, router, id));
}

}  // namespace quorrix
