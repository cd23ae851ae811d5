// The studio's frame time at 1280x720, headless, with a real scan playing, while its 3D view is recorded for
// sharing beside the same scene not recording, in the same run. The recording draws the view a second time
// into the recording texture, copies the band into the encoder's frame and reads it back; the encoding runs
// on the encoder's own thread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bridge/CommunicationWithNative.h"
#include "engine/core/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/viewer/BuildOrder.h"
#include "viewer/share/RecordAndShareController.h"
#include "viewer/studio/PlaybackController.h"
#include "viewer/studio/ViewerScreen.h"

namespace {

constexpr double kVideoStep = 1.0 / 30.0;
constexpr int kWarmUpFrames = 10;

std::string Folder() {
    static const std::string folder = [] {
        std::string made = (std::filesystem::temp_directory_path() / "quorrix-bench-XXXXXX").string();
        return mkdtemp(made.data()) ? made : std::string();
    }();
    return folder;
}

bool MakeVideo(const std::string& path) {
    const std::string command = "ffmpeg -y -loglevel error -f lavfi -i testsrc2=size=640x360:rate=30:duration=4.792"
                                " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=4.792"
                                " -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

void StudioFrame(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    engine::Runtime runtime;
    engine::Log::SetConsoleEnabled(false);
    const std::string video = Folder() + "/scan.mp4";
    if (Folder().empty() || !MakeVideo(video)) {
        state.SkipWithError("ffmpeg could not make the video");
        return;
    }
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    auto screen = std::make_unique<quorrix::ViewerScreen>(options);
    runtime.SetDisplay(&screen->display());
    quorrix::BuildInterfaceLayer(*engine::SceneManager::GetActiveScene());
    quorrix::RegisterScenes();
    auto* bridge = engine::SceneObject::Create("CommunicationWithNative")->AddComponent<quorrix::CommunicationWithNative>();
    const nlohmann::json record = {{"targetVisualizer", "Studio"}, {"scanId", "49"}, {"aiversion", "3.0.0"},
                                   {"animInputModelFile", QUORRIX_FIXTURES_DIR "/isaacgymenvs-cmu/49_08_cmu.fbx"},
                                   {"videoFile", video}};
    bridge->SwitchToVisualizerMessageToUnity(record.dump());
    for (int i = 0; i < kWarmUpFrames; ++i) engine::FrameLoop::RunFrame(kVideoStep);
    quorrix::RecordAndShareController* recorder = quorrix::RecordAndShareController::instance();
    if (!recorder || !quorrix::PlaybackController::instance()) {
        state.SkipWithError("the studio did not come up");
        engine::FrameLoop::Shutdown();
        return;
    }
    int takes = 0;
    for (auto _ : state) {
        // A recording lasts one run of the video: the next one, of another scan id so that it is not a re-share,
        // begins where the last ended.
        if (recording && !recorder->IsRecording()) {
            state.PauseTiming();
            bridge->viewerSettings().scanId = std::to_string(++takes);
            recorder->TriggerRecordAndShare();
            while (!recorder->IsRecording()) engine::FrameLoop::RunFrame(kVideoStep);
            state.ResumeTiming();
        }
        engine::FrameLoop::RunFrame(kVideoStep);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    recorder->CancelRecording();
    engine::FrameLoop::Shutdown();
}

}  // namespace

BENCHMARK(StudioFrame)->ArgName("recording")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);

// Recordings and what was shared go to the run's own folder, removed at the end.
int main(int argc, char** argv) {
    if (Folder().empty()) return 1;
    setenv("QUORRIX_SHARE_RECORDING_FOLDER", (Folder() + "/recordings").c_str(), 1);
    setenv("QUORRIX_SHARE_RECORD_FILE", (Folder() + "/shared.jsonl").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
