#include "engine/humanoid/HumanPoseHandler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "engine/humanoid/BodyFrame.h"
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

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Where an even chain turned at the spine's points heads, from its start to its end.
glm::vec3 ChainDirection(const std::array<glm::quat, 3>& turns) {
    glm::vec3 sum(0.0f);
    for (const glm::quat& turn : turns) sum += turn * kUp;
    return glm::length(sum) > 1e-9f ? glm::normalize(sum) : kUp;
}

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
    // Only segments with nodes between their ends can bend away from the bone's own turn.
    for (int i = 0; i < HumanTrait::BoneCount; ++i) {
        const auto& end = avatar_->segmentEnd(HumanTrait::Bone(i));
        Transform* node = bones_[static_cast<std::size_t>(i)].get();
        Transform* endNode = end ? bones_[static_cast<std::size_t>(HumanTrait::Index(*end))].get() : nullptr;
        if (node && endNode && endNode->parent() != node) segmentEnds_[static_cast<std::size_t>(i)] = endNode;
    }
    for (int i = 1; i < HumanTrait::BoneCount; ++i) {
        if (!bones_[static_cast<std::size_t>(i)] || !avatar_->offsetInParentBone(HumanTrait::Bone(i))) continue;
        const int parent = HumanTrait::Index(*HumanTrait::GetParentBone(HumanTrait::Bone(i)));
        Transform* carrier = bones_[static_cast<std::size_t>(readFrom_[static_cast<std::size_t>(parent)])].get();
        if (!carrier) continue;
        carried_[static_cast<std::size_t>(carriedCount_)] = i;
        carrier_[static_cast<std::size_t>(carriedCount_++)] = carrier;
    }
    trunkEnd_ = bones_[static_cast<std::size_t>(HumanTrait::Index(B::Neck))];
    if (!trunkEnd_.get()) trunkEnd_ = bones_[static_cast<std::size_t>(HumanTrait::Index(B::Head))];
    const Transform* neckBase = trunkEnd_.get();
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
        const float along = glm::distance(node->position(), next->position());
        link.along = (avatar_->segmentEnd(kSpineBones[k]) ? avatar_->segmentDirection(kSpineBones[k]) : kUp) * along;
        length += std::max(along, 1e-6f);
        link.to = length;
    }
    const Transform* hips = bones_[0].get();
    const glm::quat hipsNow = glm::inverse(root.rotation()) * hips->rotation();
    hipsToSpine_ = glm::inverse(avatar_->bodyFrame()) * avatar_->referenceRotation(B::Hips) * glm::inverse(hipsNow) *
                   (glm::inverse(root.rotation()) * (bones_[static_cast<std::size_t>(spine_[0].bone)]->position() -
                                                     hips->position()));
    for (int k = 0; k < spineCount_; ++k) {
        spine_[static_cast<std::size_t>(k)].from /= length;
        spine_[static_cast<std::size_t>(k)].to /= length;
    }
    spineLinkOf_.fill(-1);
    for (int k = 0; k < spineCount_; ++k) spineLinkOf_[static_cast<std::size_t>(spine_[static_cast<std::size_t>(k)].bone)] = k;
    parentBone_.fill(-1);
    for (int i = 0; i < HumanTrait::BoneCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        referenceInBody_[at] = glm::inverse(avatar_->bodyFrame()) * avatar_->referenceRotation(HumanTrait::Bone(i));
        inverseReference_[at] = glm::inverse(avatar_->referenceRotation(HumanTrait::Bone(i)));
        const Transform* node = bones_[at].get();
        for (int j = 0; node && j < HumanTrait::BoneCount; ++j)
            if (j != i && bones_[static_cast<std::size_t>(j)].get() == node->parent()) parentBone_[at] = j;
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
        const glm::quat delta = inRoot * inverseReference_[at];
        const glm::quat inBody = glm::normalize(toBody * delta * frame);
        // Most segments have no nodes between their ends, and so no bend to turn by.
        turn[at] = Canonical(segmentEnds_[at].get() ? glm::normalize(inBody * SegmentBend(i, inBody, fromWorld)) : inBody);
    }
    // The spine's turns at its fixed points: the link covering each.
    std::array<glm::quat, 3> spine;
    for (std::size_t k = 0; k < kSpinePoints.size(); ++k) {
        int at = 0;
        while (at + 1 < spineCount_ && spine_[static_cast<std::size_t>(at)].to < kSpinePoints[k]) ++at;
        spine[k] = turn[static_cast<std::size_t>(spine_[static_cast<std::size_t>(at)].bone)];
    }
    const Transform* hips = bones_[0].get();
    if (!hips) throw std::logic_error("the character's hips are gone");
    // The chain's turns, turned together so that the even chain they describe ends where this trunk does.
    if (const Transform* end = trunkEnd_.get()) {
        const glm::vec3 trunk = toBody * (fromWorld * (end->position() - hips->position()));
        if (glm::length(trunk) > 1e-9f) {
            const glm::quat along = RotationBetween(ChainDirection(spine), glm::normalize(trunk));
            for (glm::quat& link : spine) link = Canonical(glm::normalize(along * link));
        }
    }
    for (std::size_t k = 0; k < kSpineBones.size(); ++k)
        turn[static_cast<std::size_t>(HumanTrait::Index(kSpineBones[k]))] = spine[k];
    pose.bodyRotation = turn[0];
    for (int i = 1; i < HumanTrait::BoneCount; ++i)
        WriteQuat(pose.muscles, HumanTrait::FirstMuscle(HumanTrait::Bone(i)), turn[static_cast<std::size_t>(i)]);
    pose.bodyPosition = BodyPosition(toBody * root->InverseTransformPoint(hips->position()));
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
    const std::array<glm::quat, 3> links = LinkTurns(pose);
    // Each written bone's turn in the body frame, times its reference there: its rotation in the root, but
    // for the body frame on the left, which cancels between a parent and its child.
    std::array<glm::quat, HumanTrait::BoneCount> written;
    std::array<const Transform*, HumanTrait::BoneCount> writtenNode{};
    for (int k = 0; k < mappedCount_; ++k) {
        const int i = writeOrder_[static_cast<std::size_t>(k)];
        const std::size_t at = static_cast<std::size_t>(i);
        Transform* node = bones_[at].get();
        if (!node) continue;
        const HumanBodyBones bone = HumanTrait::Bone(i);
        const int link = spineLinkOf_[at];
        const glm::quat turn = bone == HumanBodyBones::Hips ? pose.bodyRotation
                               : link >= 0                  ? links[static_cast<std::size_t>(link)]
                                                            : ReadQuat(pose.muscles, HumanTrait::FirstMuscle(bone));
        glm::quat inBody = glm::normalize(turn);
        if (segmentEnds_[at].get()) {
            const glm::quat now = toBody * (glm::inverse(toWorld) * node->rotation() *
                                            glm::inverse(avatar_->referenceRotation(bone))) * frame;
            inBody = glm::normalize(inBody * glm::inverse(SegmentBend(i, glm::normalize(now), glm::inverse(toWorld))));
        }
        written[at] = inBody * referenceInBody_[at];
        writtenNode[at] = node;
        const int parent = parentBone_[at];
        if (parent >= 0 && node->parent() == writtenNode[static_cast<std::size_t>(parent)])
            node->SetLocalRotation(glm::inverse(written[static_cast<std::size_t>(parent)]) * written[at]);
        else
            node->SetRotation(toWorld * frame * written[at]);
        if (bone == HumanBodyBones::Hips)
            node->SetPosition(root->TransformPoint(frame * HipsPosition(pose.bodyPosition)));
    }
    for (int k = 0; k < carriedCount_; ++k) {
        const int i = carried_[static_cast<std::size_t>(k)];
        Transform* node = bones_[static_cast<std::size_t>(i)].get();
        const Transform* carrier = carrier_[static_cast<std::size_t>(k)].get();
        if (node && carrier)
            node->SetPosition(carrier->TransformPoint(*avatar_->offsetInParentBone(HumanTrait::Bone(i))));
    }
}

// How the nodes between a bone and its segment's end bend the segment: the turn, in the bone's T-posed frame,
// from the segment's T-pose direction to where it points now. Identity for a bone without such nodes.
glm::quat HumanPoseHandler::SegmentBend(int bone, const glm::quat& turnNow, const glm::quat& fromWorld) const {
    const Transform* end = segmentEnds_[static_cast<std::size_t>(bone)].get();
    const Transform* node = bones_[static_cast<std::size_t>(bone)].get();
    if (!end || !node) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 along = glm::inverse(avatar_->bodyFrame()) * (fromWorld * (end->position() - node->position()));
    if (glm::length(along) < 1e-9f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return RotationBetween(avatar_->segmentDirection(HumanTrait::Bone(bone)),
                           glm::normalize(glm::inverse(turnNow) * along));
}

// In leg lengths, so that each rig's strides and crouches fit its legs however high its hips node sits above
// them; up from rest, so that a rig standing at rest reads 1.
glm::vec3 HumanPoseHandler::BodyPosition(const glm::vec3& hips) const {
    const float leg = avatar_->legLength();
    return {hips.x / leg, 1.0f + (hips.y - avatar_->humanScale()) / leg, hips.z / leg};
}

glm::vec3 HumanPoseHandler::HipsPosition(const glm::vec3& bodyPosition) const {
    const float leg = avatar_->legLength();
    return {bodyPosition.x * leg, avatar_->humanScale() + (bodyPosition.y - 1.0f) * leg, bodyPosition.z * leg};
}

// Each spine link's turn: the average of the pose's spine turns at the points it covers, or between the two
// nearest points when it covers none; then all turned together so that the trunk, from the hips along this
// rig's links, points where the pose's even chain does.
std::array<glm::quat, 3> HumanPoseHandler::LinkTurns(const HumanPose& pose) const {
    std::array<glm::quat, 3> turns;
    for (std::size_t k = 0; k < kSpineBones.size(); ++k)
        turns[k] = glm::normalize(ReadQuat(pose.muscles, HumanTrait::FirstMuscle(kSpineBones[k])));
    std::array<glm::quat, 3> links;
    glm::vec3 chain(0.0f);
    for (int k = 0; k < spineCount_; ++k) {
        const SpineLink& link = spine_[static_cast<std::size_t>(k)];
        std::array<glm::quat, 3> covered;
        int count = 0;
        for (std::size_t p = 0; p < kSpinePoints.size(); ++p)
            if (kSpinePoints[p] >= link.from && kSpinePoints[p] <= link.to) covered[static_cast<std::size_t>(count++)] = turns[p];
        glm::quat& turn = links[static_cast<std::size_t>(k)];
        if (count > 0) {
            turn = Blend(covered.data(), count);
        } else {
            const float middle = 0.5f * (link.from + link.to);
            std::size_t above = 1;
            while (above + 1 < kSpinePoints.size() && kSpinePoints[above] < middle) ++above;
            const float t = std::clamp(
                (middle - kSpinePoints[above - 1]) / (kSpinePoints[above] - kSpinePoints[above - 1]), 0.0f, 1.0f);
            turn = glm::slerp(turns[above - 1], turns[above], t);
        }
        chain += turn * link.along;
    }
    // The chain's turn R that puts hips offset + R chain on the line: where the line meets the sphere of the
    // chain's length about the offset's end.
    const glm::vec3 offset = glm::normalize(pose.bodyRotation) * hipsToSpine_;
    const glm::vec3 line = ChainDirection(turns);
    const float reach = glm::dot(line, offset);
    const float square = reach * reach - glm::dot(offset, offset) + glm::dot(chain, chain);
    if (square < 0.0f || glm::length(chain) < 1e-9f) return links;
    const glm::vec3 want = line * (reach + std::sqrt(square)) - offset;
    if (glm::length(want) < 1e-9f) return links;
    const glm::quat along = RotationBetween(glm::normalize(chain), glm::normalize(want));
    for (int k = 0; k < spineCount_; ++k)
        links[static_cast<std::size_t>(k)] = glm::normalize(along * links[static_cast<std::size_t>(k)]);
    return links;
}

}  // namespace engine
