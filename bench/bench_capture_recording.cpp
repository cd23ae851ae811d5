// The frame cost of the camera page at 1280 x 720 while recording, beside the same page only previewing,
// in the same run. The encoder works on its own thread, so recording should cost the frame little more
// than the preview (the aim is at most 1.2 times).
#include "capture/ActiveWebCam.h"
#include "capture/WebCamRecorder.h"
#include "engine/os/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using namespace engine;
using namespace quorrix;

namespace {

constexpr double kCameraFrame = 1.0 / 30.0;

// A landscape screen with the camera streaming 1280 x 720 frames, one per frame.
WebCamRecorder& CameraPage() {
    Screen::SetSize(1280, 720);
    CameraDevice pattern;
    pattern.name = "Synthetic Camera";
    if (!ActiveWebCam::StartWebCamStream(pattern, 720, 1280, 30)) std::abort();
    WebCamRecorder* recorder = SceneObject::Create("Page")->AddComponent<WebCamRecorder>();
    recorder->SetTimerCountdown(0);
    return *recorder;
}

// One frame, then the rest of the camera's frame time outside the measure: frames come at the camera's
// pace, as in the program.
void PacedFrame(Runtime& runtime, benchmark::State& state, std::chrono::steady_clock::time_point& next) {
    runtime.RunFrame(kCameraFrame);
    state.PauseTiming();
    next += std::chrono::microseconds(33'333);
    std::this_thread::sleep_until(next);
    state.ResumeTiming();
}

void Preview(benchmark::State& state) {
    Runtime runtime;
    CameraPage();
    for (int i = 0; i < 10; ++i) runtime.RunFrame(kCameraFrame);
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) PacedFrame(runtime, state, next);
}

void Recording(benchmark::State& state) {
    Runtime runtime;
    WebCamRecorder& recorder = CameraPage();
    recorder.RecordButton();
    for (int i = 0; i < 10; ++i) runtime.RunFrame(kCameraFrame);
    std::string clip;
    auto next = std::chrono::steady_clock::now();
    WebCamRecorder::OnWebCamFinishRecording.Subscribe(recorder, [&](const std::string& path) { clip = path; });
    for (auto _ : state) {
        // A take is at most 30 seconds long: a new one begins where the last ended.
        if (!recorder.IsRecording()) {
            state.PauseTiming();
            while (clip.empty()) runtime.RunFrame(kCameraFrame);
            std::filesystem::remove(clip);
            clip.clear();
            recorder.RecordButton();
            runtime.RunFrame(kCameraFrame);
            next = std::chrono::steady_clock::now();
            state.ResumeTiming();
        }
        PacedFrame(runtime, state, next);
    }
    recorder.CancelRecording();
}

}  // namespace

BENCHMARK(Preview)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(Recording)->Unit(benchmark::kMillisecond)->Iterations(300);

// The takes go to a folder of the run's own, removed at the end.
int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "quorrix-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    setenv("QUORRIX_CACHE_DIR", folder.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
