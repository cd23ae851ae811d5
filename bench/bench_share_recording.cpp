// The studio's frame time at 1280x720, headless, with a real scan playing, while its 3D view is recorded for
// sharing beside the same scene not recording, in the same run. The recording draws the view a second time
// into the recording texture, copies the band into the encoder's frame and reads it back; the encoding runs
// on the encoder's own thread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/StudioBench.h"
#include "bridge/CommunicationWithNative.h"
#include "engine/core/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "viewer/share/RecordAndShareController.h"
#include "viewer/studio/PlaybackController.h"
#include "viewer/studio/ViewerScreen.h"

namespace {

using namespace studio_bench;

std::string Folder() {
    static const std::string folder = [] {
        std::string made = (std::filesystem::temp_directory_path() / "quorrix-bench-XXXXXX").string();
        return mkdtemp(made.data()) ? made : std::string();
    }();
    return folder;
}

void StudioFrame(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    engine::Runtime runtime;
    engine::Log::SetConsoleEnabled(false);
    const std::string video = Folder() + "/scan.mp4";
    if (Folder().empty() || !MakeVideo(video, true)) {
        state.SkipWithError("ffmpeg could not make the video");
        return;
    }
    auto screen = OpenScreen(runtime);
    quorrix::CommunicationWithNative* bridge = &PlayScan(video);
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
