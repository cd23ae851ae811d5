#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoPlayerComponent.h"

namespace quorrix {

class JumpAnimation;

// The scrub slider's pointer handlers: holding the slider pauses the video on the slider's frame, and
// letting go resumes playback when the video played before the press.
class DragObject : public engine::Behaviour,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    engine::Ref<engine::Slider> v_Slider;                   // the object "VideoSlider" when empty
    engine::Ref<engine::VideoPlayerComponent> videoPlayer;  // the first video player when empty
    engine::Ref<JumpAnimation> jumpAnimation;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

protected:
    void OnStart() override;

private:
    float SliderValue() const;
    JumpAnimation* Transport();
    void Release();
};

}  // namespace quorrix
