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

    // Scene data.
    engine::Ref<engine::VideoPlayerComponent> videoPlayer;
    engine::Ref<engine::SceneObject> videoPlayerPlaneFront;
    engine::Ref<engine::SceneObject> videoPlayerPlaneBack;
    engine::Ref<engine::RendererComponent> videoPlayerRendererFrontside;
    engine::Ref<engine::RendererComponent> videoPlayerRendererBackside;
    std::shared_ptr<engine::Material> videoFrameMaterial;
    // Video pixels per world unit.
    float videoScale = 300.0f;
    // World units between the ground and the picture's lower edge.
    float groundDistance = 0.35f;
    // Frame width in video pixels.
    float borderSize1 = 30.0f;
    float frameThickness = 0.02464645f;

    static constexpr int kFrameLayer = 14;

    std::vector<engine::Ref<engine::SceneObject>> videoPlayerVisualParts;
    Orientation videoOrientation = Orientation::landscape;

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

    engine::RoutineHandle buildRoutine_;
    engine::VideoFrameTexture picture_;
    static inline engine::Ref<ResizeVideoContainer> instance_;
};

}  // namespace quorrix
