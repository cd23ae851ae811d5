#include "viewer/ar/PlaceOnPlaneARFoundation.h"

#include "engine/ar/ARPlane.h"
#include "engine/ar/ARSession.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "viewer/ar/ScreenBands.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

using engine::Input;

// The scene sets the fields after adding the component, so what the creation step would read waits for the
// start.
void PlaceOnPlaneARFoundation::OnStart() {
    m_SessionOrigin_ = GetComponent<engine::ARSession>();
    if (!instantiatePrefab) spawnedObject = placedPrefab;
    if (const PlaybackController* viewer = playbackController.get())
        onlyPlaceOnce = !viewer->settngAllowPlacingWhileAlreadyPlaced;
}

void PlaceOnPlaneARFoundation::OnUpdate() {
    NoticeReadyPlane();
    const int touches = Input::touchCount();
    if (touches > 1) moreThanOneFingerWasDownThisTouchCycle_ = true;
    if (touches == 0) moreThanOneFingerWasDownThisTouchCycle_ = false;
    if (!TouchMayPlace()) return;
    onTouchMayPlace.Invoke(Input::GetTouch(0));
}

// Said once, when the session first has a whole plane: touches before it may find nothing to stand on.
void PlaceOnPlaneARFoundation::NoticeReadyPlane() {
    const engine::ARSession* session = m_SessionOrigin_.get();
    if (sawReadyPlane_ || !session) return;
    for (const engine::Ref<engine::ARPlane>& plane : session->planes()) {
        if (!plane || plane->trackingState() != engine::ARTrackingState::Tracking) continue;
        sawReadyPlane_ = true;
        engine::Log::Info(kPlaneReadyLog);
        return;
    }
}

bool PlaceOnPlaneARFoundation::TouchMayPlace() const {
    if (alreadyPlaced_ && onlyPlaceOnce) return false;
    if (const PlaybackController* viewer = playbackController.get(); viewer && viewer->panelModelSelectionIsOpen)
        return false;
    if (InterfaceHasPointer() || Input::touchCount() != 1 || moreThanOneFingerWasDownThisTouchCycle_) return false;
    return ClearOfEdgeBands(Input::GetTouch(0).position, kEdgeBand);
}

void PlaceOnPlaneARFoundation::OnPlacedARContent() {
    if (PlaybackController* viewer = PlaybackController::instance()) viewer->OnPlacedARContent();
    alreadyPlaced_ = true;
}

}  // namespace quorrix
