// One humanoid pose read plus one write per character per frame on a 52-bone rig, with the allocations per
// call, beside the reference of copying the same bones' local rotations directly.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/HumanBoneMapper.h"
#include "engine/humanoid/HumanPoseHandler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/AllocationCounter.h"

namespace {

// The offset is relative to the parent. Returning the transform lets calls nest, the innermost one
// making the bone nearest the body.
engine::Transform* Bone(const std::string& name, engine::Transform* parent, glm::vec3 offset) {
    auto* bone = engine::SceneObject::Create(name, parent);
    bone->transform().SetLocalPosition(offset);
    return &bone->transform();
}

// A T-posed figure: hips, three spine bones, neck, head, arms with five three-joint fingers, legs with toes.
engine::SceneObject* MakeRig() {
    // Hips, three spine bones, neck and head make 6; each side adds 4 arm, 15 finger and 4 leg
    // bones, so 6 + 2 * 23 = 52. The root is not counted.
    auto* root = engine::SceneObject::Create("Character");
    engine::Transform* hips = Bone("Hips", &root->transform(), {0, 1, 0});
    engine::Transform* chest =
        Bone("Spine2", Bone("Spine1", Bone("Spine", hips, {0, 0.1f, 0}), {0, 0.15f, 0}), {0, 0.15f, 0});
    Bone("Head", Bone("Neck", chest, {0, 0.2f, 0}), {0, 0.1f, 0});
    for (const char* side : {"Left", "Right"}) {
        // The sign mirrors the two sides along x: the left shoulder sits at -0.05 and the right at
        // 0.05.
        const float x = std::string(side) == "Left" ? -1.0f : 1.0f;
        engine::Transform* hand =
            Bone(std::string(side) + "Hand",
                 Bone(std::string(side) + "ForeArm",
                      Bone(std::string(side) + "Arm",
                           Bone(std::string(side) + "Shoulder", chest, {x * 0.05f, 0.15f, 0}), {x * 0.1f, 0, 0}),
                      {x * 0.25f, 0, 0}),
                 {x * 0.25f, 0, 0});
        for (const char* finger : {"Thumb", "Index", "Middle", "Ring", "Pinky"}) {
            // Starts again from the hand for each finger, then moves down the chain as each joint
            // becomes the parent of the next.
            engine::Transform* joint = hand;
            for (int i = 1; i <= 3; ++i)
                joint = Bone(std::string(side) + "Hand" + finger + std::to_string(i), joint, {x * 0.03f, 0, 0});
        }
        Bone(std::string(side) + "ToeBase",
             Bone(std::string(side) + "Foot",
                  Bone(std::string(side) + "Leg", Bone(std::string(side) + "UpLeg", hips, {x * 0.1f, 0, 0}),
                       {0, -0.45f, 0}),
                  {0, -0.45f, 0}),
             {0, -0.05f, 0.1f});
    }
    return root;
}

void HumanPoseReadWrite(benchmark::State& state) {
    engine::Runtime runtime;
    engine::SceneObject* source = MakeRig();
    engine::SceneObject* target = MakeRig();
    // The avatar is built from the source rig alone, yet serves the writer on the target too,
    // because MakeRig gives both the same names and offsets.
    const auto avatar = engine::AvatarBuilder::BuildHumanAvatar(source->transform(),
                                                                engine::HumanBoneMapper::Guess(source->transform()))
                            .value();
    engine::HumanPoseHandler reader(avatar, source->transform());
    engine::HumanPoseHandler writer(avatar, target->transform());
    engine::HumanPose pose;
    // One read before the allocation count starts, so whatever the first read allocates is left
    // out of it.
    reader.GetHumanPose(pose);
    float angle = 0.0f;
    const long before = testing_support::allocations;
    for (auto _ : state) {
        // Turning the forearm by another 0.01 radian gives every iteration a new pose to read. The
        // name lookup and this rotation are part of the measured time.
        source->transform()
            .FindDeep("LeftForeArm")
            ->SetLocalRotation(glm::angleAxis(angle += 0.01f, glm::vec3(0, 0, 1)));
        reader.GetHumanPose(pose);
        writer.SetHumanPose(pose);
    }
    // Each iteration makes two calls, a read and a write, hence the 2.0: 20 allocations over 10
    // iterations count as 1 per call.
    state.counters["allocations_per_call"] =
        static_cast<double>(testing_support::allocations - before) / (2.0 * static_cast<double>(state.iterations()));
    engine::Lifecycle::DestroyAll();
}

void LocalRotationCopyReference(benchmark::State& state) {
    engine::Runtime runtime;
    engine::SceneObject* source = MakeRig();
    engine::SceneObject* target = MakeRig();
    std::vector<std::pair<engine::Transform*, engine::Transform*>> pairs;
    std::vector<engine::Transform*> stack{&source->transform()};
    // Walks the source tree with an explicit stack and pairs each bone with its namesake in the
    // target, which relies on bone names being unique within a rig. The root is skipped. Pairing
    // beforehand keeps the lookups out of the timed loop.
    while (!stack.empty()) {
        engine::Transform* node = stack.back();
        stack.pop_back();
        if (node != &source->transform()) pairs.emplace_back(node, target->transform().FindDeep(node->name()));
        for (engine::Transform* child : node->children()) stack.push_back(child);
    }
    for (auto _ : state)
        for (auto& [from, to] : pairs) to->SetLocalRotation(from->localRotation());
    // 52 for this rig, which shows that the walk reached every bone under the root.
    state.counters["bones"] = static_cast<double>(pairs.size());
    engine::Lifecycle::DestroyAll();
}

}  // namespace

BENCHMARK(HumanPoseReadWrite);
BENCHMARK(LocalRotationCopyReference);
BENCHMARK_MAIN();
