// Frames per second of the studio scene at 1280x720, headless, with a real scan (isaacgymenvs-cmu 49_08 on the
// Gen3 default entry's three characters) playing in step with its video, beside the same scene without a scan.
// Each frame is the whole frame loop: video decoding, posing, retargeting and drawing. The scan runs twice:
// with the interface drawn (kept up by a pointer that moves every frame) and with every canvas switched off.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/StudioBench.h"
#include "bridge/CommunicationWithNative.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "scenes/viewer/BuildOrder.h"
#include "viewer/studio/PlaybackController.h"
#include "viewer/studio/ViewerScreen.h"

namespace {

using namespace studio_bench;

// The same scene without a scan: the floor, the sky and the empty video frame.
void StudioSceneWithoutScan(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Log::SetConsoleEnabled(false);
    auto screen = OpenScreen(runtime);
    quorrix::RegisterScenes();
    engine::SceneManager::LoadScene(quorrix::PlaybackController::studioSceneName);
    for (int i = 0; i < kWarmUpFrames; ++i) engine::FrameLoop::RunFrame(kVideoStep);
    for (auto _ : state) engine::FrameLoop::RunFrame(kVideoStep);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::FrameLoop::Shutdown();
}

void StudioSceneWithScanPlaying(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Log::SetConsoleEnabled(false);
    const std::string video = MakeVideoInTemporaryFolder();
    if (video.empty()) {
        state.SkipWithError("ffmpeg could not make the video");
        return;
    }
    auto screen = OpenScreen(runtime);
    PlayScan(video);
    quorrix::PlaybackController* controller = quorrix::PlaybackController::instance();
    if (!controller || !controller->loadedInAnimation() || !controller->videoPlayer->player().IsPlaying()) {
        state.SkipWithError("the scan did not start playing");
    } else {
        const bool interfaceDrawn = state.range(0) != 0;
        if (!interfaceDrawn)
            for (engine::Canvas* canvas : engine::Canvas::RootCanvasesInOrder()) canvas->SetEnabled(false);
        float pointerX = 640.0f;
        for (auto _ : state) {
            if (interfaceDrawn) engine::Input::FeedMouseMove({pointerX = 1281.0f - pointerX, 360.0f});
            engine::FrameLoop::RunFrame(kVideoStep);
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    engine::FrameLoop::Shutdown();
    std::filesystem::remove_all(std::filesystem::path(video).parent_path());
}

}  // namespace

BENCHMARK(StudioSceneWithoutScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StudioSceneWithScanPlaying)->ArgName("interface")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
