/*
 * Names the two modes the app runs in, explicitly numbered.
 */
#pragma once

namespace quorrix {

enum class ApplicationMode { Visualizer = 0, VisualizationTool = 1 };

}  // namespace quorrix
