#pragma once

#include "engine/render/Camera.h"
#include "engine/video/VideoPlayerComponent.h"

namespace quorrix {

// The studio's recording of its 3D view: two cameras that draw into the recording (the view and its ground),
// the screen showing the recording meanwhile, and the controller that records one run of `video` and shares it.
void BuildRecordAndShare(engine::Camera& mainCamera, engine::Camera& groundCamera, engine::VideoPlayerComponent& video);

}  // namespace quorrix
