/*
 * Sets up the shared retargeting pieces and aims transforms for the scenes that need them.
 * Skeletons and the hand rig are loaded from files, and a failed load is logged instead of
 * stopping the scene. AddRetargeter comes first, as AddReferenceHandRig fills in the retargeter it
 * returns.
 */
#include "scenes/parts/SceneParts.h"

#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/ReferenceHandRig.h"
#include "motion/retarget/SkeletonDescription.h"

namespace quorrix {

namespace {

// Loads the rig's description, then builds the humanoid below `parent`. Returns null once the
// error is logged, so one unreadable skeleton leaves that source empty while the other generations
// are still built.
engine::SceneObject* SourceHumanoid(const char* name, RigType rig, engine::Transform& parent) {
    const auto description = SkeletonDescription::Load(SkeletonDescription::FileFor(rig));
    if (!description) {
        engine::Log::Error("The source skeleton " + std::string(name) + " cannot be read: " + description.error());
        return nullptr;
    }
    const auto humanoid = HumanoidRigBuilder::Build(name, *description, &parent);
    if (!humanoid) {
        engine::Log::Error("The source humanoid " + std::string(name) + " cannot be built: " + humanoid.error());
        return nullptr;
    }
    return *humanoid;
}

}  // namespace

void SceneParts::LookAt(engine::Transform& transform, glm::vec3 position, glm::vec3 target) {
    transform.SetPosition(position);
    // `target` must differ from `position`, since a zero vector cannot be normalized, and must not
    // lie straight above or below it, where the direction is parallel to world up and the roll is
    // undefined.
    transform.SetRotation(glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0.0f, 1.0f, 0.0f)));
}

LiveHumanoidReTargetingMultipleTargets* SceneParts::AddRetargeter(engine::SceneObject& host) {
    auto* retargeter = host.AddComponent<LiveHumanoidReTargetingMultipleTargets>();
    // Created without a parent, so the source humanoids do not move with `host`, which may be a
    // camera.
    engine::SceneObject* sources = engine::SceneObject::Create("SourceHumanoids");
    retargeter->sourceLegacyHumanoid = SourceHumanoid("LegacySourceHumanoid", RigType::Legacy, sources->transform());
    retargeter->sourceGen2Humanoid = SourceHumanoid("Gen2SourceHumanoid", RigType::Gen2, sources->transform());
    retargeter->sourceGen3Humanoid = SourceHumanoid("Gen3SourceHumanoid", RigType::Gen3, sources->transform());
    return retargeter;
}

void SceneParts::AddReferenceHandRig(LiveHumanoidReTargetingMultipleTargets& retargeter) {
    auto rig = ReferenceHandRig::Build(nullptr, ReferenceHandRig::DefaultFile());
    // Leaves the retargeter untouched on failure: the override stays as it was and no half-filled
    // hand data is used.
    if (!rig) {
        engine::Log::Error("The reference hand rig cannot be built: " + rig.error());
        return;
    }
    retargeter.transformMapItemsHands = std::move(rig->transformMapItemsHands);
    retargeter.bodyPartsOverridePoses = std::move(rig->bodyPartsOverridePoses);
    // Turned on only after the map and the poses are both in place, as the override draws on them.
    retargeter.settingOverrideHandPose = true;
}

}  // namespace quorrix
