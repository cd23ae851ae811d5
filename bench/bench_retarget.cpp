// The late retargeting pass: one scan source and 1, 10 or 100 target characters, per frame, beside the same
// frame with the retargeter switched off; and the heap allocations per frame, counted by a global hook.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include "engine/core/Log.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "motion/retarget/CharacterGenerator.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "motion/retarget/SkeletonDescription.h"


namespace {

using quorrix::RigType;

constexpr double kFrame = 1.0 / 60.0;

quorrix::SkeletonDescription Gen3() {
    return *quorrix::SkeletonDescription::Load(quorrix::SkeletonDescription::FileFor(RigType::Gen3));
}

// The flat list takes over only after a name miss among 81 or more children: both rigs get such a node.
void AddWideNode(engine::SceneObject& root, const std::string& lastName) {
    engine::Transform& wide = engine::SceneObject::Create("Extras", &root.transform())->transform();
    for (int i = 0; i < 81; ++i) engine::SceneObject::Create(i == 80 ? lastName : "e" + std::to_string(i), &wide);
}

// Builds the scene; `flat` picks the flat list (else the recursive pass runs every frame).
quorrix::LiveHumanoidReTargetingMultipleTargets* BuildScene(int targets, bool flat) {
    engine::SceneManager::Reset();
    engine::SceneObject* humanoid = *quorrix::HumanoidRigBuilder::Build("SourceGen3Humanoid", Gen3());
    engine::SceneObject* generic = engine::SceneObject::Create("Scan");
    Gen3().Build(generic->transform());
    if (flat) {
        AddWideNode(*humanoid, "e80");
        AddWideNode(*generic, "other");
    }
    auto* retargeter =
        engine::SceneObject::Create("Retargeting")->AddComponent<quorrix::LiveHumanoidReTargetingMultipleTargets>();
    retargeter->sourceGen3Humanoid = humanoid;
    retargeter->settingUseBodyPartsCaching = true;
    retargeter->SetAnimationSource(*generic, RigType::Gen3);
    std::vector<engine::SceneObject*> characters;
    for (int i = 0; i < targets; ++i) {
        quorrix::CharacterParameters p;
        p.name = "Character" + std::to_string(i);
        p.height = 1.5f + 0.005f * static_cast<float>(i);
        characters.push_back(quorrix::CharacterGenerator::Build(p));
        characters.back()->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
    }
    retargeter->SetTargetCharacters(characters);
    for (int i = 0; i < 3; ++i) engine::FrameLoop::RunFrame(kFrame);  // first frame, mapping, switch
    if (flat && retargeter->mapsBodyTransforms()) engine::Log::Error("the flat list did not take over");
    return retargeter;
}

void RunFrames(benchmark::State& state, bool flat, bool retargeting) {
    engine::Runtime runtime;
    const int targets = static_cast<int>(state.range(0));
    auto* retargeter = BuildScene(targets, flat);
    retargeter->SetEnabled(retargeting);
    const long before = testing_support::allocations.load();
    for (auto _ : state) engine::FrameLoop::RunFrame(kFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(testing_support::allocations.load() - before) / frames;
    state.counters["targets"] = targets;
    // items/s is target poses per second: 1 / (time per target per frame).
    state.SetItemsProcessed(state.iterations() * targets);
    engine::SceneManager::Reset();
}

void LatePassFlat(benchmark::State& state) { RunFrames(state, true, true); }
void LatePassRecursive(benchmark::State& state) { RunFrames(state, false, true); }
// Reference: the same frames with the retargeter off.
void FrameWithoutRetargeting(benchmark::State& state) { RunFrames(state, true, false); }

}  // namespace

BENCHMARK(FrameWithoutRetargeting)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(LatePassFlat)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(LatePassRecursive)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_MAIN();
