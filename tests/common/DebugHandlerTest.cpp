/*
 * Checks which debug levels let a message reach the log and how its text is put together, then how
 * a controller finds deploy settings by id. The logging part reads the lines the fixture captures;
 * the lookup part needs no engine.
 */
#include "common/DebugHandler.h"
#include "common/DeployTargetController.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

using namespace quorrix;

namespace {

class DebugHandlerTest : public testing_support::EngineTest {};

TEST_F(DebugHandlerTest, OnlyLevelAllWrites) {
    for (DebugLevel level : {DebugLevel::None, DebugLevel::Editor, DebugLevel::DevelopmentBuild}) {
        DebugHandler::Warning("hidden warning", level);
        DebugHandler::Log("hidden line", level);
        DebugHandler::ErrorFormat(level, "hidden {0}", 1);
    }
    EXPECT_TRUE(logLines.empty());
    // The context object's name ends up in parentheses after the message.
    engine::SceneObject* context = engine::SceneObject::Create("Visualizer Camera");
    DebugHandler::Warning("shown warning", context, DebugLevel::All);
    DebugHandler::LogFormat(DebugLevel::All, "Loaded {0} of {1} ({2})", 3, 4, "scans");
    // One argument is given, so index 5 matches nothing and the placeholder stays as written.
    DebugHandler::WarningFormat(DebugLevel::All, "unchanged {5}", "x");
    ASSERT_EQ(logLines.size(), 3u);
    EXPECT_EQ(logLines[0], "shown warning (Visualizer Camera)");
    EXPECT_EQ(logLines[1], "Loaded 3 of 4 (scans)");
    EXPECT_EQ(logLines[2], "unchanged {5}");
}

TEST(DeployTargetControllerTest, FirstMatchingEntryOrNothing) {
    DeployTargetController controller;
    DeployTargetSettings team;
    team.deployTargetId = DeployTargetId::VisualizationToolStandaloneDesktopAppForTeam;
    team.showInputWithRootMotion = false;
    // Same id, other flag: the flag tells which of the two entries was returned.
    DeployTargetSettings teamAgain = team;
    teamAgain.showInputWithRootMotion = true;
    // The default entry has another id, so the search must pass over it first.
    controller.allDeployTargets = {DeployTargetSettings{}, team, teamAgain};
    controller.currentDeployTargetId = DeployTargetId::VisualizationToolStandaloneDesktopAppForTeam;
    ASSERT_NE(controller.currentDeploySettings(), nullptr);
    EXPECT_FALSE(controller.currentDeploySettings()->showInputWithRootMotion);
    // No entry has this id, so the result is null.
    controller.currentDeployTargetId = DeployTargetId::VisualizationToolStandaloneDesktopAppForInvestors;
    EXPECT_EQ(controller.currentDeploySettings(), nullptr);
    const DeployTargetSettings defaults;
    EXPECT_TRUE(defaults.showQuorrixWatermarkButton);
    EXPECT_FALSE(defaults.showSwitchToARButton);
    EXPECT_EQ(defaults.deployTargetId, DeployTargetId::VisualizerMobileApp);
}

}  // namespace
