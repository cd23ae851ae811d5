#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Touch.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class ARSession;
}

namespace quorrix {

class PlaybackController;

// The AR placement gate: decides whether this frame's touch may place the content, and records that content
// was placed. Passing the gate places nothing itself; the scene's binding listens to `onTouchMayPlace`.
class PlaceOnPlaneARFoundation : public engine::Behaviour {
public:
    // Touches this close to the bottom or the top edge, in pixels, belong to the interface there.
    static constexpr float kEdgeBand = 200.0f;

    // Scene data.
    bool isARScene = true;
    bool onlyPlaceOnce = true;
    engine::Ref<PlaybackController> playbackController;
    bool instantiatePrefab = false;
    engine::Ref<engine::SceneObject> placedPrefab;
    engine::Ref<engine::SceneObject> spawnedObject;

    static constexpr const char* kPlaneReadyLog = "PlaceOnPlaneARFoundation: a plane is ready, a touch on it places the content";

    // The one touch that passed the gate this frame.
    engine::Event<const engine::Touch&> onTouchMayPlace;

    void AllowPlacingAgain() { alreadyPlaced_ = false; }
    // Tells the viewer that content was placed.
    void OnPlacedARContent();

    bool alreadyPlaced() const { return alreadyPlaced_; }
    bool moreThanOneFingerWasDownThisTouchCycle() const { return moreThanOneFingerWasDownThisTouchCycle_; }
    engine::ARSession* sessionOrigin() const { return m_SessionOrigin_.get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool TouchMayPlace() const;
    void NoticeReadyPlane();

    engine::Ref<engine::ARSession> m_SessionOrigin_;
    bool moreThanOneFingerWasDownThisTouchCycle_ = false;
    bool alreadyPlaced_ = false;
    bool sawReadyPlane_ = false;
};

}  // namespace quorrix
