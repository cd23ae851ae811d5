#pragma once

#include "engine/scene/Transform.h"

namespace quorrix {

class EnvironmentManager;
class LiveHumanoidReTargetingMultipleTargets;
class ModelsInfo;
class ResizeVideoContainer;

// The content of the two hosted viewer scenes: cameras, lights, floor, the characters, the scan's source
// humanoids and retargeter, the framed video screen, the viewer's panels and its controller.
void BuildViewerContent(bool isARScene);

// Pieces of that content which the standalone viewer's scenes build alike.

// The floor below `parent`, lit and coloured by the returned environment's presets (Gen2 to begin with).
EnvironmentManager* BuildViewerEnvironment(engine::Transform& parent);

struct ViewerCharacters {
    ModelsInfo* models;
    LiveHumanoidReTargetingMultipleTargets* retargeter;
};
// The character catalogue below `parent`, and the retargeter that poses the chosen entry.
ViewerCharacters BuildViewerCharacters(engine::Transform& parent);

// The framed screen below `parent`, with its video player on the front plane.
ResizeVideoContainer* BuildVideoScreen(engine::Transform& parent);

}  // namespace quorrix
