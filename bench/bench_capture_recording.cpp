// The camera page's frame time at 1280 x 720, headless with the preview drawn, while recording beside the same
// page only previewing. One page and one camera stream (1280 x 720 frames, one a frame) alternate between
// previewing and recording rounds, so that both see the same load of the machine. The encoder works on its
// own thread, so recording should cost the frame little more than the preview (the aim is at most 1.2 times).
// Counters: medians over all rounds of the frame's wall time (what the user sees) and of the main thread's
// CPU time, and the lowest and highest of the rounds' ratios.
#include "capture/ActiveWebCam.h"
#include "capture/WebCamRecorder.h"
#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/os/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "scenes/parts/Widgets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace quorrix;

namespace {

constexpr double kCameraFrame = 1.0 / 30.0;
constexpr int kRounds = 6;
constexpr int kFramesPerRound = 150;
// Frames before a round is measured: the take's encoder starts up in them.
constexpr int kSettlingFrames = 10;

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Round {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// The page: the camera's image drawn over the screen, and the recorder without a countdown.
WebCamRecorder& CameraPage() {
    Screen::SetSize(1280, 720);
    SceneObject* root = SceneObject::Create("Page");
    widgets::ScreenCanvas(*root, 0);
    CameraDevice pattern;
    pattern.name = "Synthetic Camera";
    if (!ActiveWebCam::StartWebCamStream(pattern, 720, 1280, 30)) std::abort();
    widgets::Element("Preview", root->transform(), widgets::Box::Fill())
        .sceneObject()
        .AddComponent<RawImage>()
        ->texture = ActiveWebCam::Instance().Texture;
    WebCamRecorder* recorder = root->AddComponent<WebCamRecorder>();
    recorder->SetTimerCountdown(0);
    return *recorder;
}

// Frames at the camera's pace, each one timed; the rest of the camera's frame time is slept.
Round RunRound(Runtime& runtime) {
    Round round;
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < kSettlingFrames + kFramesPerRound; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMilliseconds();
        runtime.RunFrame(kCameraFrame);
        if (i >= kSettlingFrames) {
            round.cpu.push_back(ThreadCpuMilliseconds() - cpuStart);
            const auto wall = std::chrono::steady_clock::now() - start;
            round.wall.push_back(std::chrono::duration<double, std::milli>(wall).count());
        }
        next += std::chrono::microseconds(33'333);
        std::this_thread::sleep_until(next);
    }
    return round;
}

void PreviewAndRecordingRounds(benchmark::State& state) {
    Runtime runtime;
    Log::SetConsoleEnabled(false);
    DisplayOptions window;
    window.headless = true;
    std::unique_ptr<Display> display = Display::Open(window);
    UiRenderer::EnsureRegistered();
    runtime.SetDisplay(display.get());
    WebCamRecorder& recorder = CameraPage();
    std::string clip;
    WebCamRecorder::OnWebCamFinishRecording.Subscribe(recorder, [&](const std::string& path) { clip = path; });
    for (int i = 0; i < kSettlingFrames; ++i) runtime.RunFrame(kCameraFrame);

    std::vector<double> previewWall, recordingWall, previewCpu, recordingCpu, ratios;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            const Round preview = RunRound(runtime);
            recorder.RecordButton();
            const Round recording = RunRound(runtime);
            if (!recorder.IsRecording()) return state.SkipWithError("the take ended before its round did");
            recorder.RecordButton();
            while (clip.empty()) runtime.RunFrame(kCameraFrame);
            std::filesystem::remove(clip);
            clip.clear();
            previewWall.insert(previewWall.end(), preview.wall.begin(), preview.wall.end());
            recordingWall.insert(recordingWall.end(), recording.wall.begin(), recording.wall.end());
            previewCpu.insert(previewCpu.end(), preview.cpu.begin(), preview.cpu.end());
            recordingCpu.insert(recordingCpu.end(), recording.cpu.begin(), recording.cpu.end());
            ratios.push_back(Median(recording.wall) / Median(preview.wall));
        }
    }
    state.counters["preview_ms"] = Median(previewWall);
    state.counters["recording_ms"] = Median(recordingWall);
    state.counters["ratio"] = Median(recordingWall) / Median(previewWall);
    state.counters["preview_cpu_ms"] = Median(previewCpu);
    state.counters["recording_cpu_ms"] = Median(recordingCpu);
    state.counters["round_ratio_low"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["round_ratio_high"] = *std::max_element(ratios.begin(), ratios.end());
}

}  // namespace

BENCHMARK(PreviewAndRecordingRounds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The takes go to a folder of the run's own, removed at the end.
int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "quorrix-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    setenv("QUORRIX_CACHE_DIR", folder.c_str(), 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
