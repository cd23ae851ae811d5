#pragma once

#include "engine/scene/Scene.h"

namespace quorrix {

class StartServerApp;

// The command-line renderer's scene: the characters on a dotted floor in front of a framed video screen, seen
// by a ground camera and a main camera that writes the images.
inline constexpr const char* rendererSceneName = "serverRenderer";

// Gives back the scene's driver, whose exit status is the program's.
StartServerApp& BuildRendererScene(engine::Scene& scene);

}  // namespace quorrix
