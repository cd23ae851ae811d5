// The spring-bone step: chains of 32 bones, one whole simulation step per iteration while their character
// moves, beside the floor of only writing the same bones' positions; and the heap allocations per step.
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/DynamicBoneCollider.h"
#include "motion/retarget/DynamicBoneExt.h"

namespace {

constexpr int kBonesPerChain = 32;
constexpr float kStep = 1.0f / 60.0f;

struct Scene {
    explicit Scene(int chains) {
        character = engine::SceneObject::Create("Character");
        auto* ball = engine::SceneObject::Create("Ball")->AddComponent<quorrix::DynamicBoneCollider>();
        ball->m_Radius = 0.3f;
        ball->transform().SetPosition({0.5f, 0.6f, 0.0f});
        for (int c = 0; c < chains; ++c) {
            engine::Transform* parent = &character->transform();
            for (int i = 0; i < kBonesPerChain; ++i) {
                auto* bone = engine::SceneObject::Create("Bone" + std::to_string(i), parent);
                bone->transform().SetLocalPosition(i == 0 ? glm::vec3(0.0f, 1.0f, 0.1f * static_cast<float>(c))
                                                          : glm::vec3(0.05f, 0.0f, 0.0f));
                bones.push_back(&bone->transform());
                parent = &bone->transform();
            }
            auto* springs = engine::SceneObject::Create("Springs", &character->transform())
                                ->AddComponent<quorrix::DynamicBoneExt>();
            springs->m_Root = bones[static_cast<std::size_t>(c * kBonesPerChain)];
            springs->m_Gravity = {0.0f, -0.01f, 0.0f};
            springs->m_Radius = 0.02f;
            springs->m_Colliders = {ball};
            springs->SetupParticles();
            chainsOf.push_back(springs);
        }
    }

    void Move(long iteration) {
        const float t = static_cast<float>(iteration) * kStep;
        character->transform().SetPosition({std::sin(t), 0.0f, 0.0f});
    }

    engine::SceneObject* character = nullptr;
    std::vector<engine::Transform*> bones;
    std::vector<quorrix::DynamicBoneExt*> chainsOf;
};

// Moves the character, then runs `work` on the scene, once per iteration; reports bone steps per second
// (items/s: 1 / time per bone per step) and allocations per step.
template <class Work>
void RunSteps(benchmark::State& state, Work work) {
    engine::Runtime runtime;
    Scene scene(static_cast<int>(state.range(0)));
    long iteration = 0;
    const long before = testing_support::allocations.load();
    for (auto _ : state) {
        scene.Move(++iteration);
        work(scene);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(testing_support::allocations.load() - before) / iterations;
    state.counters["bones"] = static_cast<double>(scene.bones.size());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(scene.bones.size()));
}

void SpringStep(benchmark::State& state) {
    RunSteps(state, [](Scene& scene) {
        for (auto* springs : scene.chainsOf) springs->UpdateDynamicBones(kStep);
    });
}

// The floor: the same bones placed each iteration, without any simulation.
void WriteBonesOnly(benchmark::State& state) {
    RunSteps(state, [](Scene& scene) {
        for (auto* bone : scene.bones) bone->SetPosition(bone->position());
    });
}

BENCHMARK(SpringStep)->Arg(1)->Arg(8);
BENCHMARK(WriteBonesOnly)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
