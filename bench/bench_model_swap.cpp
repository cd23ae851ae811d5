// The studio's catalogue swap, headless at 1280x720 with a real scan playing: the worst frame of each
// two-frame swap (the new characters hidden while posed, then shown) beside the median steady frame of the
// same run. The goal is a worst swap frame under twice the steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/StudioBench.h"
#include "bridge/CommunicationWithNative.h"
#include "engine/core/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "motion/retarget/ModelsInfo.h"
#include "viewer/studio/PlaybackController.h"
#include "viewer/studio/ViewerScreen.h"

namespace {

using namespace studio_bench;

constexpr int kSteadyFramesBetweenSwaps = 8;

double TimedFrame() {
    const auto start = std::chrono::steady_clock::now();
    engine::FrameLoop::RunFrame(kVideoStep);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// One iteration: a swap to the next single-character entry and its two frames, then steady frames.
void CatalogueSwapAgainstSteadyFrames(benchmark::State& state) {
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
    if (!controller || !controller->loadedInAnimation()) {
        state.SkipWithError("the scan did not start playing");
    } else {
        const int entries = static_cast<int>(controller->modelsInfo->modelItems.size());
        std::vector<double> steady, swaps;
        int next = 0;
        for (auto _ : state) {
            // The choice itself counts to the swap's first frame, as a click handled in that frame would.
            const auto start = std::chrono::steady_clock::now();
            controller->ButtonClickHandlerSetModel(next);
            const double choosing = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            next = (next + 1) % entries;
            const double first = choosing + TimedFrame();
            swaps.push_back(std::max(first, TimedFrame()));
            for (int i = 0; i < kSteadyFramesBetweenSwaps; ++i) steady.push_back(TimedFrame());
        }
        const double steadyMs = Median(steady);
        const double worstSwapMs = *std::max_element(swaps.begin(), swaps.end());
        state.counters["steady_frame_ms"] = steadyMs;
        state.counters["median_swap_frame_ms"] = Median(swaps);
        state.counters["worst_swap_frame_ms"] = worstSwapMs;
        state.counters["worst_swap_over_steady"] = worstSwapMs / steadyMs;
    }
    engine::FrameLoop::Shutdown();
    std::filesystem::remove_all(std::filesystem::path(video).parent_path());
}

}  // namespace

BENCHMARK(CatalogueSwapAgainstSteadyFrames)->Iterations(36)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
