/*
 * Turns pointer events on the scrub slider into seeks of JumpAnimation. A press records whether
 * the video was playing and pauses it, dragging seeks to the slider's value, and letting go seeks
 * once more and asks for playback to resume.
 */
#include "viewer/studio/DragObject.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/SceneObjectNamed.h"

namespace quorrix {

void DragObject::OnStart() {
    if (!v_Slider)
        if (engine::SceneObject* found = SceneObjectNamed("VideoSlider")) v_Slider = found->GetComponent<engine::Slider>();
    if (!videoPlayer) videoPlayer = engine::FindObjectOfType<engine::VideoPlayerComponent>();
}

float DragObject::SliderValue() const { return v_Slider ? v_Slider->value() : 0.0f; }

JumpAnimation* DragObject::Transport() {
    // Looked up on first need and then kept; while there is none, the handlers do nothing.
    if (!jumpAnimation) jumpAnimation = JumpAnimation::instance();
    return jumpAnimation.get();
}

void DragObject::OnPointerDown(engine::PointerEventData&) {
    JumpAnimation* transport = Transport();
    if (!transport) return;
    // Has to be read before PauseGoToFrame pauses the video. Without a video player it counts as
    // playing.
    transport->videoWasPlayingBeforeScrubbing = !(videoPlayer && videoPlayer->player().IsPaused());
    transport->PauseGoToFrame(SliderValue());
}

void DragObject::OnBeginDrag(engine::PointerEventData&) {
    // The playing flag is not recorded again here, since the press has already paused the video.
    if (JumpAnimation* transport = Transport()) transport->PauseGoToFrame(SliderValue());
}

void DragObject::OnDrag(engine::PointerEventData&) {
    if (JumpAnimation* transport = Transport()) transport->GoToFrame(SliderValue());
}

void DragObject::OnPointerUp(engine::PointerEventData&) { Release(); }

// A drag can end with both this and OnPointerUp, so Release has to tolerate running twice.
void DragObject::OnEndDrag(engine::PointerEventData&) { Release(); }

void DragObject::Release() {
    JumpAnimation* transport = Transport();
    if (!transport) return;
    transport->GoToFrame(SliderValue());
    transport->ResumePlay();
}

}  // namespace quorrix
