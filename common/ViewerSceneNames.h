#pragma once

namespace quorrix {

// The two hosted viewer scenes.
inline constexpr const char* studioViewerSceneName = "visualizer_StudioDesktopAndMobile";
inline constexpr const char* arViewerSceneName = "visualizer_ARView";
// The orbit rig's tuning panel loads this one in their place.
inline constexpr const char* sphereOrbitSceneName = "SetUpSphereOrbit";

}  // namespace quorrix
