#include "engine/humanoid/HumanPoseHandler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "engine/humanoid/NodeDepth.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

void WriteQuat(std::vector<float>& muscles, int first, const glm::quat& q) {
    const auto at = static_cast<std::size_t>(first);
    muscles[at] = q.x;
    muscles[at + 1] = q.y;
    muscles[at + 2] = q.z;
    muscles[at + 3] = q.w;
}

glm::quat ReadQuat(const std::vector<float>& muscles, int first) {
    const auto at = static_cast<std::size_t>(first);
    return {muscles[at + 3], muscles[at], muscles[at + 1], muscles[at + 2]};
}

// One sign for each rotation, so that the same pose reads as the same numbers.
glm::quat Canonical(const glm::quat& q) { return q.w < 0.0f ? -q : q; }

using B = HumanBodyBones;
constexpr std::array<B, 3> kSpineBones = {B::Spine, B::Chest, B::UpperChest};
// Where along the spine (hips' end 0, neck's base 1) each of the pose's spine bones is read.
constexpr std::array<float, 3> kSpinePoints = {1.0f / 6.0f, 0.5f, 5.0f / 6.0f};

// The average of a few turns of one sign.
glm::quat Blend(const glm::quat* turns, int count) {
    glm::quat sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i) sum += glm::dot(sum, turns[i]) < 0.0f ? -turns[i] : turns[i];
    return glm::normalize(sum);
}

}  // namespace

HumanPoseHandler::HumanPoseHandler(std::shared_ptr<const Avatar> avatar, Transform& root)
    : avatar_(std::move(avatar)), root_(&root) {
    if (!avatar_ || !avatar_->isHuman()) throw std::invalid_argument("not a valid humanoid avatar");
    std::array<int, HumanTrait::BoneCount> depth{};
    for (int i = 0; i < HumanTrait::BoneCount; ++i) {
        const HumanBodyBones bone = HumanTrait::Bone(i);
        Transform* node = avatar_->FindBone(root, bone);
        if (!node && HumanTrait::RequiredBone(bone))
            throw std::invalid_argument("the human bone " + std::string(HumanTrait::BoneName(bone)) + " is not below " +
                                        root.name());
        bones_[static_cast<std::size_t>(i)] = node;
        if (node) {
            depth[static_cast<std::size_t>(i)] = NodeDepth(*node);
            writeOrder_[static_cast<std::size_t>(mappedCount_++)] = i;
        }
        const auto parent = HumanTrait::GetParentBone(bone);
        readFrom_[static_cast<std::size_t>(i)] =
            node || !parent ? i : readFrom_[static_cast<std::size_t>(HumanTrait::Index(*parent))];
    }
    for (int i = 1; i < HumanTrait::BoneCount; ++i) {
        if (!bones_[static_cast<std::size_t>(i)] || !avatar_->offsetInParentBone(HumanTrait::Bone(i))) continue;
        const int parent = HumanTrait::Index(*HumanTrait::GetParentBone(HumanTrait::Bone(i)));
        Transform* carrier = bones_[static_cast<std::size_t>(readFrom_[static_cast<std::size_t>(parent)])].get();
        if (!carrier) continue;
        carried_[static_cast<std::size_t>(carriedCount_)] = i;
        carrier_[static_cast<std::size_t>(carriedCount_++)] = carrier;
    }
    const Transform* neckBase = bones_[static_cast<std::size_t>(HumanTrait::Index(B::Neck))].get();
    if (!neckBase) neckBase = bones_[static_cast<std::size_t>(HumanTrait::Index(B::Head))].get();
    float length = 0.0f;
    for (std::size_t k = 0; k < kSpineBones.size(); ++k) {
        const int i = HumanTrait::Index(kSpineBones[k]);
        const Transform* node = bones_[static_cast<std::size_t>(i)].get();
        if (!node) continue;
        const Transform* next = neckBase;
        for (std::size_t n = k + 1; n < kSpineBones.size() && next == neckBase; ++n)
            if (const Transform* above = bones_[static_cast<std::size_t>(HumanTrait::Index(kSpineBones[n]))].get())
                next = above;
        SpineLink& link = spine_[static_cast<std::size_t>(spineCount_++)];
        link.bone = i;
        link.from = length;
        length += std::max(glm::distance(node->position(), next->position()), 1e-6f);
        link.to = length;
    }
    for (int k = 0; k < spineCount_; ++k) {
        spine_[static_cast<std::size_t>(k)].from /= length;
        spine_[static_cast<std::size_t>(k)].to /= length;
    }
    std::stable_sort(writeOrder_.begin(), writeOrder_.begin() + mappedCount_, [&](int a, int b) {
        return depth[static_cast<std::size_t>(a)] < depth[static_cast<std::size_t>(b)];
    });
}

void HumanPoseHandler::GetHumanPose(HumanPose& pose) const {
    Transform* root = root_.get();
    if (!root) throw std::logic_error("the character's root is gone");
    if (pose.muscles.size() != HumanTrait::MuscleCount) pose.muscles.assign(HumanTrait::MuscleCount, 0.0f);

    const glm::quat fromWorld = glm::inverse(root->rotation());
    const glm::quat frame = avatar_->bodyFrame();
    const glm::quat toBody = glm::inverse(frame);
    std::array<glm::quat, HumanTrait::BoneCount> turn;
    for (int i = 0; i < HumanTrait::BoneCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const int source = readFrom_[at];
        if (source != i) {
            turn[at] = turn[static_cast<std::size_t>(source)];  // an ancestor, read already
            continue;
        }
        const Transform* node = bones_[at].get();
        if (!node) {
            turn[at] = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const glm::quat inRoot = fromWorld * node->rotation();
        const glm::quat delta = inRoot * glm::inverse(avatar_->referenceRotation(HumanTrait::Bone(i)));
        turn[at] = Canonical(glm::normalize(toBody * delta * frame));
    }
    // The spine's turns at its fixed points: the link covering each.
    std::array<glm::quat, 3> spine;
    for (std::size_t k = 0; k < kSpinePoints.size(); ++k) {
        int at = 0;
        while (at + 1 < spineCount_ && spine_[static_cast<std::size_t>(at)].to < kSpinePoints[k]) ++at;
        spine[k] = turn[static_cast<std::size_t>(spine_[static_cast<std::size_t>(at)].bone)];
    }
    for (std::size_t k = 0; k < kSpineBones.size(); ++k)
        turn[static_cast<std::size_t>(HumanTrait::Index(kSpineBones[k]))] = spine[k];
    pose.bodyRotation = turn[0];
    for (int i = 1; i < HumanTrait::BoneCount; ++i)
        WriteQuat(pose.muscles, HumanTrait::FirstMuscle(HumanTrait::Bone(i)), turn[static_cast<std::size_t>(i)]);
    const Transform* hips = bones_[0].get();
    if (!hips) throw std::logic_error("the character's hips are gone");
    pose.bodyPosition = toBody * root->InverseTransformPoint(hips->position()) / avatar_->humanScale();
}

void HumanPoseHandler::SetHumanPose(const HumanPose& pose) {
    Transform* root = root_.get();
    if (!root) throw std::logic_error("the character's root is gone");
    if (pose.muscles.size() < HumanTrait::MuscleCount)
        throw std::invalid_argument("the pose has " + std::to_string(pose.muscles.size()) + " muscle values, " +
                                    std::to_string(HumanTrait::MuscleCount) + " expected");
    const glm::quat toWorld = root->rotation();
    const glm::quat frame = avatar_->bodyFrame();
    const glm::quat toBody = glm::inverse(frame);
    for (int k = 0; k < mappedCount_; ++k) {
        const int i = writeOrder_[static_cast<std::size_t>(k)];
        Transform* node = bones_[static_cast<std::size_t>(i)].get();
        if (!node) continue;
        const HumanBodyBones bone = HumanTrait::Bone(i);
        const glm::quat turn = bone == HumanBodyBones::Hips ? pose.bodyRotation
                               : IsSpine(bone)              ? SpineTurn(pose, i)
                                                            : ReadQuat(pose.muscles, HumanTrait::FirstMuscle(bone));
        const glm::quat delta = frame * glm::normalize(turn) * toBody;
        node->SetRotation(toWorld * delta * avatar_->referenceRotation(bone));
        if (bone == HumanBodyBones::Hips)
            node->SetPosition(root->TransformPoint(frame * (pose.bodyPosition * avatar_->humanScale())));
    }
    for (int k = 0; k < carriedCount_; ++k) {
        const int i = carried_[static_cast<std::size_t>(k)];
        Transform* node = bones_[static_cast<std::size_t>(i)].get();
        const Transform* carrier = carrier_[static_cast<std::size_t>(k)].get();
        if (node && carrier)
            node->SetPosition(carrier->TransformPoint(*avatar_->offsetInParentBone(HumanTrait::Bone(i))));
    }
}

// A spine link's turn: the average of the pose's spine turns at the points it covers, or between the two
// nearest points when it covers none.
glm::quat HumanPoseHandler::SpineTurn(const HumanPose& pose, int bone) const {
    const SpineLink* link = nullptr;
    for (int k = 0; k < spineCount_; ++k)
        if (spine_[static_cast<std::size_t>(k)].bone == bone) link = &spine_[static_cast<std::size_t>(k)];
    std::array<glm::quat, 3> turns;
    for (std::size_t k = 0; k < kSpineBones.size(); ++k)
        turns[k] = glm::normalize(ReadQuat(pose.muscles, HumanTrait::FirstMuscle(kSpineBones[k])));
    if (!link) return turns[0];
    std::array<glm::quat, 3> covered;
    int count = 0;
    for (std::size_t k = 0; k < kSpinePoints.size(); ++k)
        if (kSpinePoints[k] >= link->from && kSpinePoints[k] <= link->to) covered[static_cast<std::size_t>(count++)] = turns[k];
    if (count > 0) return Blend(covered.data(), count);
    const float middle = 0.5f * (link->from + link->to);
    std::size_t above = 1;
    while (above + 1 < kSpinePoints.size() && kSpinePoints[above] < middle) ++above;
    const float t = std::clamp((middle - kSpinePoints[above - 1]) / (kSpinePoints[above] - kSpinePoints[above - 1]),
                               0.0f, 1.0f);
    return glm::slerp(turns[above - 1], turns[above], t);
}

}  // namespace engine
