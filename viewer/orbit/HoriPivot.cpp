/*
 * Turns the node about the world up axis from a held drag and lets the turn ease out afterwards.
 * OnUpdate first clears hold and swipe state that no longer applies, then TrackSwipe measures the
 * finger and Turn sets the speed, rotates and has ReportRest log the release and the standstill.
 * Two flags tell whether a swipe has gone far enough to count as an orbit and whether one is under
 * way; both drop once the button is up.
 */
#include "viewer/orbit/HoriPivot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "viewer/orbit/OrbitInput.h"
#include "viewer/studio/JumpAnimation.h"

namespace quorrix::Quorrix {

namespace {

using engine::Input;

constexpr float kMaxSwipeStep = 10.0f;
constexpr float kSwipeStepToOrbit = 5.0f;
constexpr float kSwipeTimeToOrbit = 1.5f;
constexpr float kTurning = 0.01f;

bool TouchMoving() { return Input::touchCount() == 1 && Input::GetTouch(0).phase == engine::TouchPhase::Moved; }

}  // namespace

void HoriPivot::OnStart() {
    jumpAnimation_ = JumpAnimation::instance();
    isMobile_ = true;
}

void HoriPivot::OnUpdate() {
    if (HaveAlternativeModifierInput() || PointerOnInterface()) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    const int touches = Input::touchCount();
    const bool primary = Input::GetMouseButton(0);
    if (touches == 0 && !primary) {
        hasAlreadySwippedEnoughToOrbitFadeOutUI = false;
        holdTimer_ = 0.0f;
        swipeDuration_ = 0.0f;
    }
    // A second finger or a resting one restarts the measurement, so swipeDuration_ counts unbroken
    // movement only.
    if (touches > 1 || (touches == 1 && !TouchMoving())) swipeDuration_ = swipeDistance_ = 0.0f;
    // Placed after the resets, so a release is still noticed while the transport holds the camera.
    // speed_ is left as it was.
    if (TransportHoldsCamera(jumpAnimation_.get())) return;

    if (touches > 1 || lastTouch_ > 1) {
        // After a two-finger gesture, the first frame with one finger left does not turn either.
        lastTouch_ = touches;
        speed_ = 0.0f;
    } else {
        if (touches == 0 && isMobile_ && !isEditor) lastTouch_ = 0;
        TrackSwipe(touches, dt);
        Turn(dt);
    }
    // Needs the button as well as speed, so the turn that eases out after a release does not count
    // as rotating.
    isRotatingRightNow = std::abs(speed_) > kTurning && primary && hasAlreadySwippedEnoughToOrbitFadeOutUI;
    if (!primary || Input::GetMouseButtonUp(0)) hasAlreadySwippedEnoughToOrbitFadeOutUI = isRotatingRightNow = false;
}

void HoriPivot::TrackSwipe(int touches, float dt) {
    if (touches != 1 || !TouchMoving()) return;
    const glm::vec2 step = Input::GetTouch(0).deltaPosition;
    swipeDuration_ += dt;
    // The larger axis of this frame's step, not a running total: a step of (3, -7) gives 7, which
    // is over kSwipeStepToOrbit. Slower swipes qualify through swipeDuration_ instead.
    swipeDistance_ = std::min(kMaxSwipeStep, std::max(std::abs(step.x), std::abs(step.y)));
}

void HoriPivot::Turn(float dt) {
    const bool primary = Input::GetMouseButton(0);
    if (primary) holdTimer_ += dt;
    // Tests the timer rather than the button: a press shorter than the threshold goes on easing
    // out the old speed.
    if (holdTimer_ > kHoldBeforeOrbit) {
        speed_ = xAxis_ = Input::GetAxis("Mouse X");
        if (holdTimer_ > kHoldBeforeSwipe && isMobile_ && !isEditor && TouchMoving() &&
            (swipeDistance_ > kSwipeStepToOrbit || swipeDuration_ > kSwipeTimeToOrbit))
            hasAlreadySwippedEnoughToOrbitFadeOutUI = true;
    } else {
        speed_ = glm::mix(speed_, 0.0f, std::clamp(dt * lerpSpeed, 0.0f, 1.0f));
    }
    if (Input::GetMouseButtonUp(0)) holdTimer_ = 0.0f;
    const float degrees = speed_ * rotationSpeed;
    // Multiplying from the left turns about the world's up axis, whatever tilt the node has.
    transform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * transform().rotation());
    // Summed without wrapping, so two full turns add 720 degrees.
    yaw_ += degrees;
    ReportRest();
}

// A line when an orbit is let go and one when the turn it leaves has eased out, for whoever follows the
// camera in the log.
void HoriPivot::ReportRest() {
    char line[96];
    if (Input::GetMouseButtonUp(0)) {
        std::snprintf(line, sizeof line, "Camera orbit released at yaw %.1f degrees, turning %.2f a frame",
                      static_cast<double>(yaw_), static_cast<double>(speed_ * rotationSpeed));
        engine::Log::Info(line);
        // A release without noticeable speed leaves nothing to ease out, so no rest line follows
        // it.
        coasting_ = std::abs(speed_) > kTurning;
        return;
    }
    // Pressing again before the turn has settled cancels the pending rest line.
    if (Input::GetMouseButton(0)) coasting_ = false;
    // Blending towards zero may never reach it exactly, hence the threshold: losing a tenth each
    // frame, a speed of 1 passes below 0.01 after 44 frames.
    if (!coasting_ || std::abs(speed_) > kTurning) return;
    coasting_ = false;
    std::snprintf(line, sizeof line, "Camera yaw at rest: %.1f degrees", static_cast<double>(yaw_));
    engine::Log::Info(line);
}

}  // namespace quorrix::Quorrix
