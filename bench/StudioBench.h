// What the studio benchmarks share: a headless 1280x720 screen, a test video made by ffmpeg, and the studio
// playing a real scan (isaacgymenvs-cmu 49_08 on the Gen3 default entry's characters) in step with it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bridge/CommunicationWithNative.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/viewer/BuildOrder.h"
#include "viewer/studio/ViewerScreen.h"

namespace studio_bench {

constexpr double kVideoStep = 1.0 / 30.0;
// The first frames build the shaders and bring the scene up; they are not what is measured.
constexpr int kWarmUpFrames = 10;

inline std::unique_ptr<quorrix::ViewerScreen> OpenScreen(engine::Runtime& runtime) {
    engine::DisplayOptions options;
    options.headless = true;
    auto screen = std::make_unique<quorrix::ViewerScreen>(options);
    runtime.SetDisplay(&screen->display());
    return screen;
}

// A test video of the scan's length written to `path` by the ffmpeg program, with a tone when `withSound`.
inline bool MakeVideo(const std::string& path, bool withSound) {
    const std::string sound = withSound ? " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=4.792" : "";
    const std::string soundCodec = withSound ? " -c:a aac -shortest" : "";
    const std::string command = "ffmpeg -y -loglevel error -f lavfi -i testsrc2=size=640x360:rate=30:duration=4.792" +
                                sound + " -c:v libx264 -pix_fmt yuv420p" + soundCodec + " '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// A silent test video in a fresh temporary folder; empty on failure.
inline std::string MakeVideoInTemporaryFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "quorrix-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return {};
    const std::string path = folder + "/scan.mp4";
    return MakeVideo(path, false) ? path : std::string();
}

// The studio, loaded through the host bridge with the scan and `video`, after its warm-up frames.
inline quorrix::CommunicationWithNative& PlayScan(const std::string& video) {
    quorrix::BuildInterfaceLayer(*engine::SceneManager::GetActiveScene());
    quorrix::RegisterScenes();
    auto* bridge = engine::SceneObject::Create("CommunicationWithNative")->AddComponent<quorrix::CommunicationWithNative>();
    const nlohmann::json record = {{"targetVisualizer", "Studio"}, {"scanId", "49"}, {"aiversion", "3.0.0"},
                                   {"animInputModelFile", QUORRIX_FIXTURES_DIR "/isaacgymenvs-cmu/49_08_cmu.fbx"},
                                   {"videoFile", video}};
    bridge->SwitchToVisualizerMessageToUnity(record.dump());
    for (int i = 0; i < kWarmUpFrames; ++i) engine::FrameLoop::RunFrame(kVideoStep);
    return *bridge;
}

}  // namespace studio_bench
