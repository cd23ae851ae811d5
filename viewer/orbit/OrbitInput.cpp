/*
 * Answers yes-or-no questions about the frame's buttons, touches and shift keys for the pivots,
 * and limits their angles. Nothing is stored between calls, so an answer holds only for the frame
 * it was asked in.
 */
#include "viewer/orbit/OrbitInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/ImmediateGui.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix::Quorrix {

using engine::Input;
using engine::KeyCode;

bool HaveAlternativeModifierInput() {
    return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
}

bool HavePanningStartInput() {
    // Two touches answer true for as long as they last, while a button counts only in the frame it
    // goes down.
    return Input::touchCount() == 2 || Input::GetMouseButtonDown(1) ||
           (Input::GetMouseButtonDown(0) && HaveAlternativeModifierInput());
}

bool HavePanningUpdateInput() {
    return Input::touchCount() == 2 || Input::GetMouseButton(1) ||
           (Input::GetMouseButton(0) && HaveAlternativeModifierInput());
}

bool HaveOrbitInput() { return Input::GetMouseButton(0) && Input::touchCount() < 2; }

bool PointerOnInterface() {
    const PlaybackController* playback = PlaybackController::instance();
    return (playback && playback->WasMouseOverUIAtPress()) || engine::ImmediateGui::HoldsPointer();
}

// One turn at most is added or removed: -400 becomes -40 before the limits apply, but -800 only
// becomes -440 and ends at min. min must not exceed max, as std::clamp requires.
float ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

bool TransportHoldsCamera(const JumpAnimation* transport) {
    return transport && (transport->isitDragging() || transport->isAnimationOn());
}

}  // namespace quorrix::Quorrix
