/*
 * Tells the main menu and the viewer apart for ScenesController.
 */
#pragma once

namespace quorrix {

enum class SceneMode { MainMenu = 0, Visualizer = 1 };

}  // namespace quorrix
