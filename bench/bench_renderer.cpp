// The whole renderer on a real scan (49_08_cmu.fbx) at 1280x720: images per second from process start to the
// last JPEG (the video script replaced by a no-op), against `ffmpeg` decoding the same video and writing the
// same number of JPEG images in the same run, the floor of that pipeline with no 3D scene at all.

#include "engine/os/ProcessLauncher.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 150;
// main fills in folder and renderer before the benchmarks run. folder is both the working
// directory of the child processes and the place for their files.
fs::path folder;
fs::path renderer;
// Mean seconds per run, kept for the summary main prints at the end. A benchmark left out by a
// command-line filter leaves its value at 0.
double rendererSeconds = 0;
double ffmpegSeconds = 0;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs the program; the time of each iteration is its wall time.
double TimeRuns(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // If the launch itself fails, value_or puts a default ProcessResult in its place, so the
        // code below handles a single type.
        const engine::ProcessResult result = engine::ProcessLauncher::Run(program, arguments, folder).value_or({});
        const double seconds = Seconds(start);
        if (!result.succeeded()) state.SkipWithError((program + " failed: " + result.outputTail).c_str());
        total += seconds;
        // UseManualTime requires this call in each iteration, with the time in seconds.
        state.SetIterationTime(seconds);
    }
    // Three runs taking 15 s in total give a mean of 5 s, and 150 frames / 5 s is 30 images per
    // second.
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["images_per_s"] = kFrames / mean;
    return mean;
}

// env applies the NAME=value arguments to the child alone, then runs the first argument that is
// not one. With Mesa's shader cache off, a run cannot reuse shaders compiled by the one before.
void BM_RendererImages(benchmark::State& state) {
    rendererSeconds = TimeRuns(
        state, "/usr/bin/env",
        {"QUORRIX_DATA_DIR=" + (folder / "data").string(), "QUORRIX_RENDER_WIDTH=1280", "QUORRIX_RENDER_HEIGHT=720",
         "QUORRIX_RENDER_VIDEO_SCRIPT=/bin/true", "MESA_SHADER_CACHE_DISABLE=true", "SDL_AUDIODRIVER=dummy",
         renderer.string(), "-fbxPath", std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx",
         "-videoPath", (folder / "clip.mp4").string()});
}

void BM_FfmpegImages(benchmark::State& state) {
    // ffmpeg does not create missing output folders, so this one is made first, outside the timed
    // runs. Later iterations overwrite the same images, 000 to 149, because of -y.
    fs::create_directories(folder / "ffmpeg");
    ffmpegSeconds = TimeRuns(state, "ffmpeg",
                             {"-v", "error", "-nostdin", "-y", "-i", (folder / "clip.mp4").string(), "-q:v", "2",
                              "-start_number", "0", (folder / "ffmpeg" / "Cam-0-M-0x0-%03d.jpg").string()});
}

// The work happens in child processes, whose CPU time is not this process's own, so the measured
// wall time is reported instead.
BENCHMARK(BM_RendererImages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FfmpegImages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    std::error_code error;
    // Two steps up from the executable: /b/bench/bench_renderer leads to /b, and so to
    // /b/programs/quorrix-render.
    renderer = fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "programs" / "quorrix-render";
    if (!fs::exists(renderer)) {
        std::fprintf(stderr, "build quorrix-render first (%s)\n", renderer.c_str());
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "quorrix-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    folder = pattern;
    // 150 frames at 30 per second make a 5 s clip, which both benchmarks read.
    const engine::ProcessResult made =
        engine::ProcessLauncher::Run(
            "ffmpeg",
            {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30", "-frames:v",
             std::to_string(kFrames), "-c:v", "libx264", "-pix_fmt", "yuv420p", (folder / "clip.mp4").string()},
            folder)
            .value_or({});
    if (!made.succeeded()) {
        std::fprintf(stderr, "ffmpeg could not make the benchmark clip: %s\n", made.outputTail.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both times are needed, as each is a divisor. With ffmpeg at 2 s and the renderer at 5 s the
    // last figure is 0.40; 1 would mean equal speed.
    if (rendererSeconds > 0 && ffmpegSeconds > 0) {
        std::printf("renderer %.1f images/s, ffmpeg alone %.1f images/s: ffmpeg / renderer time %.2f\n",
                    kFrames / rendererSeconds, kFrames / ffmpegSeconds, ffmpegSeconds / rendererSeconds);
    }
    fs::remove_all(folder);
    return 0;
}
