/*
 * Fades a full-screen image in two ways: tweens on its alpha, and coroutines that step the alpha
 * once per frame. Each tween fade enables the image, resets its colour to the start of the fade
 * and kills the tween before it, so a fade can be restarted at any point. maxFadeOutValue caps the
 * coroutines and ShowBlackscreen, while the tween fades do not consult it.
 */
#include "overlays/FadeScreen.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace quorrix {

void FadeScreen::OnCreate() {
    RegisterInstance();
    // The hub's loaded-setup event (a FadeSceneIn(1) handler) is subscribed once the visualizer hub exists.
}

void FadeScreen::OnEnable() {
    // HasInstance comes first so that Instance is asked for only when one is registered; a second
    // copy of the screen starts no fade here.
    if (HasInstance() && &Instance() == this && fadeSceneInOnStart) FadeSceneIn(1.0f);
}

void FadeScreen::OnStart() {
    // Replaces whatever colour was set before start with opaque black, ahead of the fade that
    // reads it.
    fadedOutColor = {0.0f, 0.0f, 0.0f, 1.0f};
    if (fadeSceneInOnStart) FadeSceneIn(1.0f);
}

void FadeScreen::SetOpacity(float alpha) {
    if (engine::UiImage* image = imageToFade.get()) image->color.a = alpha;
}

void FadeScreen::FadeSceneIn(float duration) {
    engine::UiImage* image = imageToFade.get();
    if (!image) return;
    image->SetEnabled(true);
    image->color = fadedOutColor;
    engine::Tweener::Kill(*image);
    engine::Ref<engine::UiImage> target = image;
    // The image is hidden only on completion. The callback holds a Ref and tests it again, because
    // it runs after this method has returned.
    engine::Tweener::Alpha(*image, 0.0f, duration).SetOnComplete([target] {
        if (engine::UiImage* done = target.get()) done->SetEnabled(false);
    });
}

void FadeScreen::FadeSceneOut(float duration) {
    engine::UiImage* image = imageToFade.get();
    if (!image) return;
    image->SetEnabled(true);
    image->color = glm::vec4(glm::vec3(fadedOutColor), 0.0f);
    engine::Tweener::Kill(*image);
    engine::Tweener::Alpha(*image, 1.0f, duration);
}

void FadeScreen::ShowBlackscreen() {
    engine::UiImage* image = imageToFade.get();
    if (!image) return;
    engine::Tweener::Kill(*image);
    StopRoutine(fadeInRoutine_);
    StopRoutine(fadeOutRoutine_);
    image->SetEnabled(true);
    image->color = fadedOutColor;
    // With maxFadeOutValue at 0.8 the screen stops at alpha 0.8; values above 1 are cut to 1.
    image->color.a = std::min(1.0f, maxFadeOutValue);
}

engine::Routine FadeScreen::FadeSceneInRoutine() {
    if (engine::UiImage* image = imageToFade.get()) {
        image->SetEnabled(true);
        image->color = fadedOutColor;
    }
    SetOpacity(1.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        t += static_cast<float>(engine::Time::deltaTime());
        // With a cap of 0.8 the alpha holds at 0.8 until t passes 0.2, then falls.
        SetOpacity(std::min(1.0f - t, maxFadeOutValue));
        co_await engine::NextFrame{};
    }
    // The last step can overshoot: t going from 0.98 to 1.03 gives alpha -0.03, which this brings
    // back to 0.
    SetOpacity(std::min(0.0f, maxFadeOutValue));
    if (engine::UiImage* image = imageToFade.get()) image->SetEnabled(false);
    if (labelWarmingUp) labelWarmingUp->SetActive(false);
}

engine::Routine FadeScreen::FadeSceneOutRoutine() {
    SetOpacity(0.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        t += static_cast<float>(engine::Time::deltaTime());
        SetOpacity(std::min(t, maxFadeOutValue));
        co_await engine::NextFrame{};
    }
}

}  // namespace quorrix
