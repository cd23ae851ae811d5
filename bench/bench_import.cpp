// Importing a real scan (skeleton and clip, as the viewers load it) against Assimp's own parse of the file.
#include <chrono>
#include <string>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/import/AssetLoader.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"

namespace {

const std::string kScan = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/01_01_cmu.fbx";

// The same post-processing our import asks of Assimp.
constexpr unsigned kSteps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_LimitBoneWeights |
                            aiProcess_GenSmoothNormals | aiProcess_GlobalScale;

// The clock is read in the return expression, before importer goes out of scope, so the result
// covers building the importer and parsing, but not freeing the scene it owns.
double AssimpReadSeconds() {
    const auto start = std::chrono::steady_clock::now();
    Assimp::Importer importer;
    benchmark::DoNotOptimize(importer.ReadFile(kScan, kSteps));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The framework times the whole loop body, so its own figure also includes freeing the scene,
// which the returned seconds leave out.
void AssimpReadFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AssimpReadSeconds());
}

void AssetLoaderLoadFromFile(benchmark::State& state) {
    engine::Runtime runtime;
    engine::ModelImporterOptions options;
    options.useLegacyAnimations = true;
    options.importMeshes = false;
    options.importMaterials = false;
    options.addAssetUnloader = true;
    double ours = 0.0;
    double assimp = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Built inside the measured span, so its construction counts. It lives to the end of the
        // loop body, past ResumeTiming, so its destruction falls in the framework's time but not
        // in ours.
        engine::AssetLoader loader;
        benchmark::DoNotOptimize(loader.LoadFromFile(kScan, "", &options));
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // ours is already summed here; the pause keeps the cleanup and the reference parse out of
        // the framework's time as well.
        state.PauseTiming();
        engine::Lifecycle::DestroyAll();
        assimp += AssimpReadSeconds();  // the reference, in the same run
        state.ResumeTiming();
    }
    // Both sums are in seconds: 0.6 s of Assimp over 20 iterations gives 30 ms, and 0.3 s of ours
    // beside it gives a ratio of 0.5.
    state.counters["assimp_ms"] = 1000.0 * assimp / static_cast<double>(state.iterations());
    state.counters["ratio_to_assimp"] = ours / assimp;
}

}  // namespace

BENCHMARK(AssimpReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(AssetLoaderLoadFromFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
