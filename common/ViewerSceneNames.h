#pragma once

namespace quorrix {

// The two hosted viewer scenes.
inline constexpr const char* studioViewerSceneName = "visualizer_StudioDesktopAndMobile";
inline constexpr const char* arViewerSceneName = "visualizer_ARView";

}  // namespace quorrix
