// Reading an AI output text: the bracket scanner against nlohmann-json parsing the same text as JSON, and the cost
// of one paused step of the reader on the main loop. The text is a real take: the CMU clip sampled onto the Gen3
// key table, its frames repeated to 20 MB.
#include <chrono>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/import/AssetLoader.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "motion/ai/AIOutputScanner.h"
#include "motion/ai/AIOutputTake.h"
#include "motion/retarget/RuntimeRigImporter.h"

namespace {

// 20 * 1,048,576 = 20,971,520 bytes, a target that the frame count below only approximates.
constexpr std::size_t kTextBytes = 20u << 20;
constexpr std::size_t kPerFrameLimit = 5000;

const std::string& TakeText() {
    // Built on the first call and kept for the whole process, so both benchmarks share one text.
    // They call this before their loops, which keeps the import and sampling out of the timings.
    // The string outlives the runtime and loader, which end with the lambda.
    static const std::string text = [] {
        engine::Runtime runtime;
        engine::AssetLoader loader;
        const engine::ModelImporterOptions options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
        auto scan = loader.LoadFromFile(std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/01_01_cmu.fbx", "", &options);
        if (!scan) throw std::runtime_error(scan.error());
        const engine::AnimationClip& clip = *(*scan)->GetComponent<engine::Animation>()->states().front()->clip();
        // The cast drops a partial last frame: 2.504 s at 120 per second is 300.48, so 300 frames.
        const int frames = static_cast<int>(clip.length * 120.0f);
        auto take = quorrix::AIOutputTake::SampleGen3(clip, (*scan)->transform(), quorrix::HumanoidRigData::Gen3Skeleton(),
                                                      120.0f, frames);
        if (!take) throw std::runtime_error(take.error());
        const std::size_t clipFrames = take->keys.front().frames.size();
        // An average that spreads the text around the frames over them too. It divides by the
        // first key's frame count, so the sampled take must hold at least one frame.
        const std::size_t frameBytes = take->ToText().size() / clipFrames;
        // The + 1 makes up for the integer division: at 2,000 bytes a frame, 20,971,520 / 2,000
        // gives 10,485, so 10,486 frames are wanted.
        const std::size_t wanted = kTextBytes / frameBytes + 1;
        // The modulo keeps reading from the original frames: with 300 of them, frame 300 repeats
        // frame 0 and frame 301 repeats frame 1. Each key is extended to the same count.
        for (auto& key : take->keys)
            for (std::size_t f = clipFrames; f < wanted; ++f) key.frames.push_back(key.frames[f % clipFrames]);
        std::string out = take->ToText();
        return out;
    }();
    return text;
}

void ScanWholeText(benchmark::State& state) {
    const std::string& text = TakeText();
    double ours = 0.0, json = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        quorrix::AIOutputScanner scanner(text, false, false);
        benchmark::DoNotOptimize(scanner.Advance(0));
        quorrix::BoneTable table;
        benchmark::DoNotOptimize(scanner.BuildTable(table));
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The JSON parse runs with the library's timer paused, so the reported time covers the
        // scanner alone; the two sums kept by hand feed the counters.
        state.PauseTiming();
        const auto jsonStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(nlohmann::json::parse(text));  // the reference, in the same run
        json += std::chrono::duration<double>(std::chrono::steady_clock::now() - jsonStart).count();
        state.ResumeTiming();
    }
    // Multiplied by the iterations because both time sums also run over all of them. A megabyte
    // here is 1e6 bytes.
    const double megabytes = static_cast<double>(text.size()) / 1e6 * static_cast<double>(state.iterations());
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["scanner_MB_per_s"] = megabytes / ours;
    state.counters["json_MB_per_s"] = megabytes / json;
    // Above 1 the scanner is the faster: 0.6 s of JSON against 0.2 s of scanning gives 3.
    state.counters["ratio_to_json"] = json / ours;
}

// One step of the reader between two pauses: perFrameLimit characters of a real take.
void ScanOneStep(benchmark::State& state) {
    const std::string& text = TakeText();
    quorrix::AIOutputScanner scanner(text, false, false);
    std::size_t steps = 0;
    for (auto _ : state) {
        auto step = scanner.Advance(kPerFrameLimit);
        // The library picks the number of iterations, which can exceed the steps in one text, so a
        // finished or failed scan starts over, untimed.
        if (!step || *step == quorrix::AIOutputScanner::Step::Finished) {
            state.PauseTiming();
            scanner = quorrix::AIOutputScanner(text, false, false);
            state.ResumeTiming();
        }
        ++steps;
    }
    state.counters["characters_per_step"] = static_cast<double>(kPerFrameLimit);
    benchmark::DoNotOptimize(steps);
}

}  // namespace

BENCHMARK(ScanWholeText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScanOneStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
