/*
 * Lays out a video screen from the pixel size the player reports. OnStart goes through
 * AdaptVideoPlayerToVideoDimensions to a routine that polls once per frame until the player is
 * prepared, since width and height are read only then. Build then makes the texture, places the
 * planes and adds the frame. The texture in picture_ is shared with OnLateUpdate, which copies
 * nothing until Build has run.
 */
#include "viewer/studio/ResizeVideoContainer.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

// A search that finds nothing leaves the cache empty, so the next call searches again.
ResizeVideoContainer* ResizeVideoContainer::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<ResizeVideoContainer>();
    return instance_.get();
}

// Only the two picture renderers are switched; the frame boxes keep their state.
void ResizeVideoContainer::SetVideoDisplayEnabled(bool enabled) {
    if (videoPlayerRendererFrontside) videoPlayerRendererFrontside->SetEnabled(enabled);
    if (videoPlayerRendererBackside) videoPlayerRendererBackside->SetEnabled(enabled);
}

void ResizeVideoContainer::AdaptVideoPlayerToVideoDimensions() {
    // Ends a wait still in progress, so that two routines cannot both reach Build.
    StopRoutine(buildRoutine_);
    buildRoutine_ = StartRoutine(BuildWhenPrepared());
}

void ResizeVideoContainer::OnStart() { AdaptVideoPlayerToVideoDimensions(); }

engine::Routine ResizeVideoContainer::BuildWhenPrepared() {
    if (!videoPlayer) co_return;
    engine::VideoPlayer& player = videoPlayer->player();
    // Without a source there is nothing to prepare yet; the controller sets one.
    if (!player.Url().empty()) player.Prepare();
    while (!player.IsPrepared()) co_await engine::NextFrame{};
    Build(player.Width(), player.Height());
}

void ResizeVideoContainer::Build(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float s = videoScale;
    const float g = groundDistance;
    const float b = borderSize1;
    const float t = frameThickness;
    // A square video, such as 1080 by 1080, counts as portrait.
    videoOrientation_ = width > height ? Orientation::landscape : Orientation::portrait;

    // Both renderers get this one texture, so a single update per frame serves both planes.
    picture_ = engine::VideoFrameTexture(width, height);
    for (engine::RendererComponent* renderer : {videoPlayerRendererFrontside.get(), videoPlayerRendererBackside.get()})
        if (renderer) renderer->material().mainTexture = picture_.texture();

    engine::Transform& own = transform();
    const float k = own.localScale().x;
    own.SetLocalScale(glm::vec3(1.0f));
    if (videoPlayerPlaneFront) {
        engine::Transform& front = videoPlayerPlaneFront->transform();
        front.SetLocalScale({w / s, h / s, t});
        front.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        // A 1920 by 1080 video at scale 300 is 6.4 by 3.6 units; with ground distance 0.35 its
        // centre is at 0.35 + 1.8 = 2.15.
        front.SetLocalPosition({0.0f, g + h / (2.0f * s), -1.7f});
        if (videoPlayerPlaneBack) {
            engine::Transform& back = videoPlayerPlaneBack->transform();
            // The negative width mirrors the plane, which sits 0.019 units from the front one.
            back.SetLocalScale({-(w / s), h / s, t});
            back.SetLocalEulerAngles(glm::vec3(0.0f));
            back.SetLocalPosition({front.localPosition().x, front.localPosition().y, -1.719f});
        }
    }
    // Each box runs past the picture at one end only, so every corner is covered once. In the
    // example above the left box is 3.7 high and spans 0.25 to 3.95, taking the lower left corner.
    AddFrameBox("CubLeft", {b / s, b / s + h / s, t}, {-w / (2 * s) - b / (2 * s), g + h / (2 * s) - b / (2 * s), -1.7f});
    AddFrameBox("CubDown", {-(b / s + w / s), b / s, t}, {b / (2 * s), g - b / (2 * s), -1.7f});
    AddFrameBox("CubRight", {b / s, b / s + h / s, t}, {w / (2 * s) + b / (2 * s), b / (2 * s) + g + h / (2 * s), -1.7f});
    AddFrameBox("CubUp", {-(b / s + w / s), b / s, t}, {-b / (2 * s), g + h / s + b / (2 * s), -1.7f});
    own.SetLocalScale(glm::vec3(k));
}

void ResizeVideoContainer::AddFrameBox(const char* name, glm::vec3 scale, glm::vec3 position) {
    engine::SceneObject* box = engine::SceneObject::Create(name, &transform());
    box->SetLayer(kFrameLayer);
    box->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Get(engine::PrimitiveType::Cube);
    box->AddComponent<engine::MeshRenderer>()->sharedMaterial = videoFrameMaterial;
    box->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    box->transform().SetLocalScale(scale);
    box->transform().SetLocalPosition(position);
    videoPlayerVisualParts_.emplace_back(box);
}

// The picture reaches the screen before the frame is drawn, once per new video frame.
void ResizeVideoContainer::OnLateUpdate() {
    // Only once the screen is built: before that no material shows the picture.
    if (picture_.texture() && videoPlayer) picture_.Update(videoPlayer->player());
}

}  // namespace quorrix
