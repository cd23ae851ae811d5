#pragma once

#include "engine/scene/Scene.h"

namespace quorrix {

// The command-line renderer's scene: the characters on a dotted floor in front of a framed video screen, seen
// by a ground camera and a main camera that writes the images.
inline constexpr const char* rendererSceneName = "serverRenderer";

void BuildRendererScene(engine::Scene& scene);

}  // namespace quorrix
