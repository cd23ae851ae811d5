/*
 * Points the camera at the texture just before it renders, then releases it and copies the texture
 * to the screen. Both handlers look at targetTexture on each render, so it can be set or cleared
 * while the component is enabled.
 */
#include "viewer/props/BlitToScreen.h"

#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void BlitToScreen::OnEnable() {
    if (!camera) camera = sceneObject().GetComponent<engine::Camera>();
    if (!camera) return;
    // The handlers capture `this`, so they must not outlive the component; the ids are kept for
    // OnDisable to remove them.
    preSubscription_ = camera->onPreRender.Subscribe([this](engine::Camera& rendering) { BeforeRender(rendering); });
    postSubscription_ = camera->onPostRender.Subscribe([this](engine::Camera& rendering) { AfterRender(rendering); });
}

void BlitToScreen::OnDisable() {
    if (!camera) return;
    camera->onPreRender.Unsubscribe(preSubscription_);
    camera->onPostRender.Unsubscribe(postSubscription_);
}

void BlitToScreen::BeforeRender(engine::Camera& rendering) {
    if (rendering.enabled() && targetTexture) rendering.targetTexture = targetTexture;
}

void BlitToScreen::AfterRender(engine::Camera& rendering) {
    if (!rendering.enabled() || !targetTexture) return;
    rendering.targetTexture.reset();
    engine::Renderer::Blit(*targetTexture, nullptr);
}

}  // namespace quorrix
