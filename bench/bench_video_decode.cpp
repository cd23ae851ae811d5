// Decoding a 1280x720, 30 fps, 10 s H.264 clip frame by frame to RGBA through the video player,
// against `ffmpeg -i F -f null -` decoding the same file (the floor: no RGBA conversion, no stepping).

#include "engine/video/VideoPlayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Set by main before the benchmarks run; both of them read the clip from this path.
std::string clipPath;
// Mean seconds per decode of the whole clip.
double playerSeconds = 0;
// Like playerSeconds, this stays zero when a filter leaves its benchmark out, and main then prints
// no ratio.
double programSeconds = 0;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each iteration opens the clip with a new player, so the measured time covers opening and
// preparing as well as decoding. The end of the clip is learned from the loopPointReached event,
// which sets `ended` during the stepping.
void BM_PlayerDecodesEveryFrame(benchmark::State& state) {
    std::int64_t frames = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::VideoPlayer player;
        bool ended = false;
        player.loopPointReached.Subscribe([&ended](engine::VideoPlayer&) { ended = true; });
        player.SetUrl(clipPath);
        player.Prepare();
        // Reset on each pass, so the counter reports the frames of one pass and not the sum over
        // the iterations.
        frames = 0;
        // The IsPrepared test also ends the loop when the player could not open the clip, where no
        // end event would stop it.
        while (!ended && player.IsPrepared()) {
            player.StepForward();
            benchmark::DoNotOptimize(player.Pixels().data());
            // The step that reaches the end is not counted as a frame.
            if (!ended) ++frames;
        }
        const double seconds = Seconds(start);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    playerSeconds = total / static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames);
    // Frames of one pass over the mean time of a pass: 300 frames at a mean of 0.5 s give 600 fps.
    state.counters["fps"] = static_cast<double>(frames) / playerSeconds;
}

void BM_FfmpegProgramDecodes(benchmark::State& state) {
    const std::string command = "ffmpeg -v error -nostdin -i '" + clipPath + "' -f null -";
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
        const double seconds = Seconds(start);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    programSeconds = total / static_cast<double>(state.iterations());
    // The 300 is the clip's frame count as main makes it, 30 frames per second for 10 seconds; it
    // must change with that command.
    state.counters["fps"] = 300.0 / programSeconds;
}

BENCHMARK(BM_PlayerDecodesEveryFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FfmpegProgramDecodes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "quorrix-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so `folder` holds the real name from here
    // on.
    if (mkdtemp(folder.data()) == nullptr) return 1;
    clipPath = folder + "/clip.mp4";
    // A key frame at least every 30 frames, one per second of video.
    const std::string make = "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=1280x720:rate=30:duration=10"
                             " -c:v libx264 -pix_fmt yuv420p -g 30 '" + clipPath + "'";
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "ffmpeg could not make the benchmark clip\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (playerSeconds > 0 && programSeconds > 0) {
        std::printf("player / ffmpeg decode time: %.2f (player %.0f ms, ffmpeg %.0f ms)\n",
                    playerSeconds / programSeconds, playerSeconds * 1000, programSeconds * 1000);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
