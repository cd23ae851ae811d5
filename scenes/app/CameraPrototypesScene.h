#pragma once

namespace quorrix {

inline constexpr const char* cameraPrototypesSceneName = "cameraPrototypes";

// Registers and opens the camera prototypes' screen: the front and back camera switcher in an image, and the
// default camera streamed onto a panel in the 3D view. Neither touches the app's live camera.
void OpenCameraPrototypes();

}  // namespace quorrix
