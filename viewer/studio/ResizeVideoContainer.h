#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/Behaviour.h"
#include "engine/video/VideoFrameTexture.h"
#include "engine/video/VideoPlayerComponent.h"

namespace quorrix {

// The studio's video screen: once the video is prepared, sizes the two screen planes to the video's pixels,
// frames them with four thin boxes standing on the ground and shows each new picture on both planes.
class ResizeVideoContainer : public engine::Behaviour {
public:
    enum class Orientation { landscape = 0, portrait = 1 };

    // Scene data: the video, the two screen planes with their renderers, and the frame's material.
    engine::Ref<engine::VideoPlayerComponent> videoPlayer;
    engine::Ref<engine::SceneObject> videoPlayerPlaneFront;
    engine::Ref<engine::SceneObject> videoPlayerPlaneBack;
    engine::Ref<engine::RendererComponent> videoPlayerRendererFrontside;
    engine::Ref<engine::RendererComponent> videoPlayerRendererBackside;
    std::shared_ptr<engine::Material> videoFrameMaterial;

    // Scene data: the screen's sizes.
    float videoScale = 300.0f;       // video pixels per world unit
    float groundDistance = 0.35f;    // world units between the ground and the picture's lower edge
    float borderSize1 = 30.0f;       // frame width in video pixels
    float frameThickness = 0.02464645f;

    static constexpr int kFrameLayer = 14;

    // The frame's boxes, once built.
    const std::vector<engine::Ref<engine::SceneObject>>& videoPlayerVisualParts() const {
        return videoPlayerVisualParts_;
    }
    // Landscape until a prepared video says otherwise.
    Orientation videoOrientation() const { return videoOrientation_; }

    // Cached; else the first one among the loaded scenes; null when none.
    static ResizeVideoContainer* instance();

    void SetVideoDisplayEnabled(bool enabled);
    void AdaptVideoPlayerToVideoDimensions();

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    engine::Routine BuildWhenPrepared();
    void Build(int width, int height);
    void AddFrameBox(const char* name, glm::vec3 scale, glm::vec3 position);

    std::vector<engine::Ref<engine::SceneObject>> videoPlayerVisualParts_;
    Orientation videoOrientation_ = Orientation::landscape;
    engine::RoutineHandle buildRoutine_;
    engine::VideoFrameTexture picture_;
    static inline engine::Ref<ResizeVideoContainer> instance_;
};

}  // namespace quorrix
