#pragma once

#include "engine/render/Light.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace quorrix {

class EnvironmentManager;
class QuorrixAPIRouter;
class LiveHumanoidReTargetingMultipleTargets;
class ModelsInfo;
class PlaybackController;
class ResizeVideoContainer;

// The content of the two hosted viewer scenes: cameras, lights, floor, the characters, the scan's source
// humanoids and retargeter, the framed video screen, the viewer's panels and its controller, which reaches the
// service through `router` (none: the FBX download is not offered). Gives the controller.
PlaybackController& BuildViewerContent(bool isARScene, std::shared_ptr<QuorrixAPIRouter> router);

// Pieces of that content which the standalone viewer's scenes build alike.

// The floor below `parent`, lit and coloured by the returned environment's presets (Gen2 to begin with);
// the presets set the sun's shadow strength.
EnvironmentManager* BuildViewerEnvironment(engine::Transform& parent, engine::Light& sun);

struct ViewerCharacters {
    ModelsInfo* models;
    LiveHumanoidReTargetingMultipleTargets* retargeter;
};
// The character catalogue below `parent`, and the retargeter that poses the chosen entry.
ViewerCharacters BuildViewerCharacters(engine::Transform& parent);

// The framed screen below `parent`, with its video player on the front plane.
ResizeVideoContainer* BuildVideoScreen(engine::Transform& parent);

}  // namespace quorrix
