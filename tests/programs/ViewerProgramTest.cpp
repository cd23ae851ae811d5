#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/programs/ViewerProcess.h"
#include "tests/viewer/studio/StudioTestVideo.h"

namespace {

using program_test::ViewerProcess;

// The lines the viewer logs for the default record, which has no AI version, as its scan comes up.
bool AboutTheDefaultScan(const std::string& line) {
    return line.find("Tried to convert version ,") != std::string::npos || line == "OnPlacedARContent()" ||
           // The studio's layout for the window and its choice of characters.
           line.starts_with("HandleScreenOrientationChange(),") || line.starts_with("fullscreenRect.sizeDelta.x:") ||
           line.starts_with("ButtonClickHandlerSetModel(),") ||
           // The hand rig's pose taking over the scan's fingers.
           line.starts_with("FixFingersPose(),");
}

// The demonstration scan that the default record names, in the viewer's data folder.
void PutDefaultScan() {
    const std::filesystem::path folder = ViewerProcess::DataDir();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx",
                               folder / "287354.fbx", std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(studio_test::MakeScanVideo((folder / "287354.mp4").string())) << "ffmpeg could not make the video";
}

TEST(ViewerProgramTest, HelpListsTheOptions) {
    ViewerProcess help({"--help"});
    ASSERT_TRUE(help.started());
    std::string text;
    for (std::string line; !(line = help.NextCallLine()).empty();) text += line + "\n";
    for (const char* option : {"--host-socket", "--simulate-host", "--frames", "--headless", "--help"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    EXPECT_EQ(help.Stop(), 0);
}

TEST(ViewerProgramTest, AScriptedHostDrivesTheViewerThroughItsPipes) {
    PutDefaultScan();
    if (::testing::Test::HasFatalFailure()) return;
    ViewerProcess run({});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.WaitForLog("Scene loaded: hostedViewerWaiting")) << "the start scene moves on by itself";

    run.Send("PrewarmVisualizerMessageToUnity", "AR");
    run.Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio","scanId":"1"})");
    ASSERT_TRUE(run.WaitForLog("Scene loaded: visualizer_ARView")) << "the prewarmed scene, whatever the record says";
    std::erase_if(run.passed, AboutTheDefaultScan);
    const auto simulated = [](const std::string& line) { return line.starts_with("AR session started (simulated"); };
    EXPECT_EQ(std::erase_if(run.passed, simulated), 1u) << "the AR scene says that its session is simulated";
    EXPECT_TRUE(run.passed.empty()) << run.passed.front();

    run.SendLine("{this is not json");
    run.Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio"})");
    ASSERT_TRUE(run.WaitForLog("Host input line 3 skipped: not valid JSON"));
    ASSERT_TRUE(run.WaitForLog("Scene loaded: visualizer_StudioDesktopAndMobile")) << "the line after a bad one works";

    // The update applies the record again; the results go to the studio's controller: a rename result that
    // is neither answer is dropped, an access-update text other than "success" is shown. The unknown message
    // marks the point by which all of them were handled.
    run.Send("UpdateVisualizerSettings", R"({"scanTitle":"Renamed"})");
    run.Send("renameScan", "maybe");
    run.Send("accessUpdate", "error");
    run.Send("marker", "");
    ASSERT_TRUE(run.WaitForLog("Host input line 8 skipped: unknown message 'marker'"));
    std::erase_if(run.passed, AboutTheDefaultScan);
    EXPECT_EQ(run.passed, std::vector<std::string>{"error: Message \"Error\": error"});
    EXPECT_EQ(run.Stop(), 0) << "closing ends the program cleanly";
}

TEST(ViewerProgramTest, TheSimulatedHostPlaysTheDemonstrationScanOnFirstRun) {
    std::filesystem::remove_all(ViewerProcess::DataDir());
    ViewerProcess run({"--simulate-host", "--headless", "--frames", "90"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.WaitForLog("Scene loaded: visualizer_StudioDesktopAndMobile"));
    ASSERT_TRUE(run.WaitForLog("OnPlacedARContent()")) << "the studio applied the simulator's record";
    for (const std::string& line : run.passed)
        EXPECT_EQ(line.find("Message \""), std::string::npos) << "no modal message such as \"No model file\": " << line;
    EXPECT_EQ(run.Stop(), 0);
    for (const char* name : {"17_reconstructed.amc.fbx", "287354.fbx", "287354.mp4"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ViewerProcess::DataDir()) / name)) << name;
}

}  // namespace
