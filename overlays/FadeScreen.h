#pragma once

#include "common/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/vec4.hpp>

namespace engine {
class Canvas;
class SceneObject;
class UiImage;
}  // namespace engine

namespace quorrix {

// A full-screen image that fades the view to and from black around scene changes.
class FadeScreen : public Singleton<FadeScreen> {
public:
    float maxFadeOutValue = 1.0f;
    engine::Ref<engine::UiImage> imageToFade;
    glm::vec4 fadedOutColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Canvas> canvas;
    // The host bridge's warming-up label, hidden once a fade-in ends.
    engine::Ref<engine::SceneObject> labelWarmingUp;
    bool fadeSceneInOnStart = true;

    // From fadedOutColor to clear over duration seconds, then the image hides.
    void FadeSceneIn(float duration);
    // From clear to fadedOutColor; the image stays up until the next fade-in.
    void FadeSceneOut(float duration);
    void ShowBlackscreen();
    // The frame-by-frame forms of the two fades (nothing starts them).
    engine::Routine FadeSceneInRoutine();
    engine::Routine FadeSceneOutRoutine();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    void SetOpacity(float alpha);

    engine::RoutineHandle fadeInRoutine_;
    engine::RoutineHandle fadeOutRoutine_;
};

}  // namespace quorrix
