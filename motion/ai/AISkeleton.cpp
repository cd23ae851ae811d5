/*
 * Turns the bones of a rig from numbers, by one of two routes. When the reader finishes, bones are
 * looked up by name, paired with the value list at the same table position, and a looping routine
 * writes one frame after another. A pose vector instead goes straight to bones bound in
 * on-premises order, without value lists. Both routes fill the same bone list, and a new bone
 * records its transform's current rotation as the rest it falls back to, so what the rig shows
 * while binding becomes its rest.
 */
#include "motion/ai/AISkeleton.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "motion/ai/OnPremKeyTables.h"

namespace quorrix {
namespace {

// Values from outside text need not be unit length; one of zero length turns nothing.
glm::quat UnitRotation(const glm::quat& q) {
    const float length = glm::length(q);
    return length > 1e-12f ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

engine::Transform* FindInHierarchy(engine::Transform& node, const std::string& name) {
    if (node.sceneObject().name() == name) return &node;
    for (engine::Transform* child : node.children())
        if (engine::Transform* found = FindInHierarchy(*child, name)) return found;
    return nullptr;
}

const BoneInfo::BoneValue* ValueAt(const std::shared_ptr<const BoneInfo>& info, int index) {
    if (!info || index < 0 || static_cast<std::size_t>(index) >= info->values().size()) return nullptr;
    return &info->values()[static_cast<std::size_t>(index)];
}

}  // namespace

// Members initialise in declaration order, so enabled tests values before boneInfo moves it away;
// with boneInfo declared first, every bone would start disabled.
AISkeleton::Bone::Bone(engine::Transform* transform, bool active, std::shared_ptr<const BoneInfo> values)
    : name(transform ? transform->sceneObject().name() : std::string()),
      boneTransform(transform),
      enabled(active && transform && values),
      boneInfo(std::move(values)) {
    RefreshDefault();
}

void AISkeleton::Bone::RefreshDefault() {
    if (engine::Transform* transform = boneTransform.get()) {
        defaultRotation = transform->localRotation();
        defaultEuler = transform->localEulerAngles();
    } else {
        defaultRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
}

std::vector<std::string> AISkeleton::gen30Keys() {
    return {"root_r",      "",            "lowerback_r", "upperback_r", "thorax_r",    "lowerneck_r", "upperneck_r",
            "head_r",      "rclavicle_r", "rhumerus_r",  "rradius_r",   "rwrist_r",    "rhand_r",     "lclavicle_r",
            "lhumerus_r",  "lradius_r",   "lwrist_r",    "lhand_r",     "rhipjoint_r", "rfemur_r",    "rtibia_r",
            "rfoot_r",     "lhipjoint_r", "lfemur_r",    "ltibia_r",    "lfoot_r"};
}

std::vector<std::string> AISkeleton::gen31Keys() {
    return {"root_r",         "SpineDummy_r",         "Spine_r",           "Spine1_r",        "Spine2_r",
            "NeckDummy_r",    "Neck_r",               "Head_r",            "RightShoulderDummy_r",
            "RightShoulder_r", "RightArm_r",          "RightForeArm_r",    "RightHand_r",     "LeftShoulderDummy_r",
            "LeftShoulder_r", "LeftArm_r",            "LeftForeArm_r",     "LeftHand_r",      "RightUpLegDummy_r",
            "RightUpLeg_r",   "RightLeg_r",           "RightFoot_r",       "LeftUpLegDummy_r", "LeftUpLeg_r",
            "LeftLeg_r",      "LeftFoot_r"};
}

std::vector<std::string> AISkeleton::GetNames(RigType type) {
    switch (type) {
        case RigType::Gen3: return gen30Keys();
        case RigType::Gen3x1: return gen31Keys();
        default: return {};
    }
}

void AISkeleton::OnCreate() {
    for (Bone& bone : bones) bone.RefreshDefault();
}

void AISkeleton::OnStart() {
    if (ignoreAIReader || !reader) return;
    reader->OnReadComplete.Subscribe(*this, [this] {
        SetupBonesToReader();
        StartRoutine(Stepping());
    });
}

engine::Transform* AISkeleton::FindBone(const std::string& boneName) const {
    return FindInHierarchy(transform(), prefix + boneName);
}

void AISkeleton::SetupBonesToReader() {
    const std::vector<std::string> keys = GetNames(Type());
    if (keys.empty()) return;
    const std::vector<std::string> names = rigData.BoneNames();
    boneTransforms.assign(names.size(), nullptr);
    bones.clear();
    // Names and keys share one index, which relies on both having 26 entries. A position with an
    // empty key gets no values, so its bone is created disabled.
    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::Transform* found = FindBone(names[i]);
        boneTransforms[i] = found;
        bones.emplace_back(found, skeletonActiveOnStart, keys[i].empty() ? nullptr : reader->GetBoneInfo(keys[i]));
    }
}

void AISkeleton::SetupBonesToOnPrem() {
    const std::vector<std::string> names = rigData.BoneNames();
    std::vector<Bone> bound;
    for (const std::string& key : OnPremKeyTables::gen30Keys()) {
        // The key's place in the reader table picks the rig's name for the bone: lhipjoint_r is
        // second in this order but stands at 22 there, so names[22] is used.
        const int position = OnPremKeyTables::ReaderPosition(key, RigType::Gen3);
        if (position < 0) continue;
        // No value list is given, so these bones are not enabled; UpdateFromOnPrem does not look
        // at that flag.
        if (engine::Transform* found = FindBone(names[static_cast<std::size_t>(position)]))
            bound.emplace_back(found, true, nullptr);
    }
    bones = std::move(bound);
}

void AISkeleton::UpdateBonesAt(int index) {
    for (Bone& bone : bones) {
        engine::Transform* transform = bone.boneTransform.get();
        if (!transform) continue;
        // A key with fewer frames than the first one leaves its bone at rest past its end.
        const BoneInfo::BoneValue* value =
            bone.enabled && bone.boneInfo && !bone.boneInfo->name.empty() ? ValueAt(bone.boneInfo, index) : nullptr;
        // Writing the rest rotation, rather than skipping the bone, clears the turn an earlier
        // frame left on one that is disabled or out of values.
        if (!value) {
            transform->SetLocalRotation(bone.defaultRotation);
        } else if (value->isVector3) {
            transform->SetLocalEulerAngles(inputIsAdditive ? bone.defaultEuler + value->vector3 : value->vector3);
        } else if (inputIsAdditive) {
            transform->SetLocalEulerAngles(engine::Transform::ToEuler(bone.defaultRotation) +
                                           engine::Transform::ToEuler(UnitRotation(value->quaternion)));
        } else {
            transform->SetLocalRotation(UnitRotation(value->quaternion));
        }
    }
}

void AISkeleton::UpdateRootMotionAt(glm::vec3 position) {
    // Only the change since the last position counts, taken along the object's own axes, so a
    // turned object walks its own way: z going from 1.0 to 1.5 moves it 0.5 forward.
    const glm::vec3 d = position - rootPos;
    engine::Transform& self = transform();
    self.SetPosition(self.position() + self.forward() * d.z + self.right() * d.x + self.up() * d.y);
    rootPos = position;
}

void AISkeleton::UpdateFromOnPrem(std::span<const float> results, bool isRightHanded, bool useRootMotionHere) {
    if (bones.empty()) SetupBonesToOnPrem();
    // Mirroring left to right flips the x of the position and the y and z of each rotation,
    // leaving w and x alone.
    const float s = isRightHanded ? -1.0f : 1.0f;
    if (useRootMotionHere && results.size() >= 3 && !bones.empty())
        if (engine::Transform* first = bones.front().boneTransform.get())
            first->SetLocalPosition({s * results[0], results[1], results[2]});
    // Numbers 0 to 2 are the position, then come four per bone. The 23 joints of the Gen3 order
    // end at 3 + 23 * 4 = 95, and a shorter vector leaves the bones it does not fully cover as
    // they were.
    for (std::size_t i = 0, j = 3; i < bones.size() && j + 3 < results.size(); ++i, j += 4)
        if (engine::Transform* transform = bones[i].boneTransform.get())
            transform->SetLocalRotation(
                UnitRotation(glm::quat(results[j], results[j + 1], s * results[j + 2], s * results[j + 3])));
}

void AISkeleton::EnableAll() {
    for (Bone& bone : bones) bone.enabled = true;
}

void AISkeleton::DisableAll() {
    for (Bone& bone : bones) bone.enabled = false;
}

engine::Routine AISkeleton::Stepping() {
    // Taken once, so a later change of frameRate does not alter the wait; 24 gives about 0.042 s.
    const double frameDelay = 1.0 / frameRate;
    const int length = reader && !reader->bonesInfo().empty() ? reader->frameCount() : 0;
    if (length == 0) co_return;
    const std::shared_ptr<const BoneInfo> rootTranslation = reader->GetBoneInfo("root_t");
    for (int index = 0;; ++index) {
        if (index >= length) index = 0;
        UpdateBonesAt(index);
        if (useRootMotion) {
            if (const BoneInfo::BoneValue* value = ValueAt(rootTranslation, index)) {
                glm::vec3 p = value->vector3;
                if (reader->isRightHanded) p.x = -p.x;
                // The first frame only sets the reference. When the take wraps round, the object
                // therefore goes on from where it stands instead of jumping back.
                if (index == 0)
                    rootPos = p;
                else
                    UpdateRootMotionAt(p);
            }
        }
        if (frameRate > 60.0f) {
            engine::Log::Info("Skipping a frame");
            // Together with the loop's own increment this advances three frames: a take of 8 shows
            // 0, 3 and 6, and then 9 wraps to 0.
            index += 2;
            co_await engine::EndOfFrame{};
        } else {
            co_await engine::WaitSeconds(frameDelay);
        }
    }
}

}  // namespace quorrix
