/*
 * Numbers the four deploy targets; DeployTargetController matches settings entries by this id.
 */
#pragma once

namespace quorrix {

enum class DeployTargetId {
    VisualizerMobileApp = 0,
    VisualizerStandaloneDesktopApp = 1,
    VisualizationToolStandaloneDesktopAppForTeam = 2,
    VisualizationToolStandaloneDesktopAppForInvestors = 3,
};

}  // namespace quorrix
