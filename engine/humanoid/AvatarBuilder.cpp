#include "engine/humanoid/AvatarBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/humanoid/BodyFrame.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

using B = HumanBodyBones;

struct Alignment {
    B bone;
    std::initializer_list<B> towards;  // the first mapped one sets the bone's direction
    glm::vec3 direction;               // in the body frame
    bool headingOnly = false;          // turned about the up axis only, so that a foot keeps its pitch
    std::optional<B> from{};           // the line from this bone, not from the bone turned, takes the direction
};

const glm::vec3 kUp(0, 1, 0);
const glm::vec3 kDown(0, -1, 0);
const glm::vec3 kLeft(-1, 0, 0);
const glm::vec3 kRight(1, 0, 0);
const glm::vec3 kForward(0, 0, 1);

// Parents before children, so that each turn carries the bones below it along.
const std::initializer_list<Alignment> kTPose = {
    // Hips level: a pelvis resting tipped would tip the hip joints, and the legs hung from them, on every pose.
    {B::Hips, {B::RightUpperLeg}, kRight, false, B::LeftUpperLeg},
    {B::Spine, {B::Chest, B::UpperChest, B::Neck, B::Head}, kUp},
    {B::Chest, {B::UpperChest, B::Neck, B::Head}, kUp},
    {B::UpperChest, {B::Neck, B::Head}, kUp},
    // The whole trunk upright from the hips, however far the spine's first link starts from them.
    {B::Spine, {B::Neck, B::Head}, kUp, false, B::Hips},
    {B::Neck, {B::Head}, kUp},
    // Hands keep the set on the forearm they rest in: the scans' skeletons have no finger to straighten
    // theirs by, so a hand straightened on one rig and not the other would differ by its rest bend.
    {B::LeftUpperArm, {B::LeftLowerArm}, kLeft},
    {B::LeftLowerArm, {B::LeftHand}, kLeft},
    {B::RightUpperArm, {B::RightLowerArm}, kRight},
    {B::RightLowerArm, {B::RightHand}, kRight},
    {B::LeftUpperLeg, {B::LeftLowerLeg}, kDown},
    {B::LeftLowerLeg, {B::LeftFoot}, kDown},
    {B::RightUpperLeg, {B::RightLowerLeg}, kDown},
    {B::RightLowerLeg, {B::RightFoot}, kDown},
    // Feet point forward, so that rigs whose feet turn out by different amounts at rest walk alike.
    {B::LeftFoot, {B::LeftToes}, kForward, true},
    {B::RightFoot, {B::RightToes}, kForward, true},
};

class Rig {
public:
    Rig(Transform& root, const Avatar& avatar) : root_(root) {
        for (int i = 0; i < HumanTrait::BoneCount; ++i)
            bones_[static_cast<std::size_t>(i)] = avatar.FindBone(root, HumanTrait::Bone(i));
    }
    Transform* operator[](B bone) const { return bones_[static_cast<std::size_t>(HumanTrait::Index(bone))]; }
    // The node of the bone's nearest mapped human ancestor.
    Transform* MappedParent(B bone) const {
        for (auto parent = HumanTrait::GetParentBone(bone); parent; parent = HumanTrait::GetParentBone(*parent))
            if (Transform* node = (*this)[*parent]) return node;
        return nullptr;
    }
    glm::vec3 Position(const Transform& node) const { return Position(node.position()); }
    glm::vec3 Position(const glm::vec3& world) const { return root_.InverseTransformPoint(world); }
    glm::quat Rotation(const Transform& node) const { return glm::inverse(root_.rotation()) * node.rotation(); }
    // Turns a node by a rotation given in root space.
    void Turn(Transform& node, const glm::quat& rootSpaceTurn) const {
        const glm::quat toWorld = root_.rotation();
        node.SetRotation(toWorld * rootSpaceTurn * glm::inverse(toWorld) * node.rotation());
    }

private:
    Transform& root_;
    std::array<Transform*, HumanTrait::BoneCount> bones_{};
};

// The first mapped bone a bone points at.
std::optional<B> FirstMapped(const Rig& rig, std::initializer_list<B> towards) {
    for (B target : towards)
        if (rig[target]) return target;
    return std::nullopt;
}

// A target bone that hangs outside the bone's node, carried to its place in it.
bool Carried(const Rig& rig, const Avatar& avatar, const Transform& node, B target) {
    return avatar.offsetInParentBone(target) && rig.MappedParent(target) == &node;
}

// The root-space point a bone points at: its first mapped target bone (where it would be carried to when it
// hangs outside the bone), else its only child node.
std::optional<glm::vec3> DirectionTarget(const Rig& rig, const Avatar& avatar, const Transform& node,
                                         std::initializer_list<B> towards) {
    if (const auto target = FirstMapped(rig, towards)) {
        if (Carried(rig, avatar, node, *target))
            return rig.Position(node.TransformPoint(*avatar.offsetInParentBone(*target)));
        return rig.Position(*rig[*target]);
    }
    if (node.childCount() == 1) return rig.Position(*node.GetChild(0));
    return std::nullopt;
}

// Thigh plus shin, the mean of both sides; zero when neither leg reaches a foot.
float LegLength(const Rig& rig, const Avatar& avatar) {
    float sum = 0.0f;
    int legs = 0;
    for (const auto& [thigh, shin, foot] : {std::array{B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot},
                                            std::array{B::RightUpperLeg, B::RightLowerLeg, B::RightFoot}}) {
        const auto end = DirectionTarget(rig, avatar, *rig[shin], {foot});
        if (!end) continue;
        sum += glm::distance(rig.Position(*rig[thigh]), rig.Position(*rig[shin])) +
               glm::distance(rig.Position(*rig[shin]), *end);
        ++legs;
    }
    return legs ? sum / static_cast<float>(legs) : 0.0f;
}

void BringToTPose(const Rig& rig, const Avatar& avatar, const glm::quat& bodyFrame) {
    // A rig stands flat-footed at rest: straightening its legs must not tip its feet.
    std::array<glm::quat, HumanTrait::BoneCount> rest{};
    for (int i = 0; i < HumanTrait::BoneCount; ++i)
        if (const Transform* node = rig[HumanTrait::Bone(i)]) rest[static_cast<std::size_t>(i)] = node->rotation();
    for (const Alignment& alignment : kTPose) {
        Transform* node = rig[alignment.bone];
        if (!node) continue;
        if (alignment.headingOnly) node->SetRotation(rest[static_cast<std::size_t>(HumanTrait::Index(alignment.bone))]);
        const auto target = DirectionTarget(rig, avatar, *node, alignment.towards);
        if (!target) continue;
        glm::vec3 current = *target - rig.Position(alignment.from ? *rig[*alignment.from] : *node);
        if (alignment.headingOnly) {
            const glm::vec3 up = bodyFrame * kUp;
            current -= up * glm::dot(current, up);
        }
        if (glm::length(current) < 1e-6f) continue;
        rig.Turn(*node, RotationBetween(glm::normalize(current), bodyFrame * alignment.direction));
    }
}

}  // namespace

std::shared_ptr<Avatar> AvatarBuilder::BuildGenericAvatar() { return std::make_shared<Avatar>(); }

Result<std::shared_ptr<Avatar>> AvatarBuilder::BuildHumanAvatar(Transform& root, const HumanDescription& description) {
    auto avatar = std::make_shared<Avatar>();
    avatar->human_ = true;
    avatar->description_ = description;
    const Rig rig(root, *avatar);
    // Every required bone that could not be placed, so that a rig's mapping is fixed in one go.
    std::string unmapped, absent;
    for (int i = 0; i < HumanTrait::BoneCount; ++i) {
        const B bone = HumanTrait::Bone(i);
        if (!HumanTrait::RequiredBone(bone) || rig[bone]) continue;
        std::string& list = avatar->HasBone(bone) ? absent : unmapped;
        list += (list.empty() ? "" : ", ") + std::string(HumanTrait::BoneName(bone));
    }
    if (!unmapped.empty() || !absent.empty()) {
        std::string why = unmapped.empty() ? "" : "required bones not mapped: " + unmapped;
        if (!absent.empty()) why += (why.empty() ? "" : "; ") + std::string("required bones naming no node below the root: ") + absent;
        return Fail(why);
    }

    const auto frame = FindBodyFrame(rig.Position(*rig[B::Hips]), rig.Position(*rig[B::Head]),
                                     rig.Position(*rig[B::LeftUpperArm]), rig.Position(*rig[B::RightUpperArm]),
                                     rig.Position(*rig[B::LeftUpperLeg]), rig.Position(*rig[B::RightUpperLeg]));
    if (!frame) return Fail("the rig has no clear up and sideways direction");
    avatar->bodyFrame_ = *frame;
    for (int i = 1; i < HumanTrait::BoneCount; ++i) {
        const Transform* node = rig[HumanTrait::Bone(i)];
        const Transform* parent = node ? rig.MappedParent(HumanTrait::Bone(i)) : nullptr;
        if (parent && !node->IsChildOf(*parent))
            avatar->offsetInParentBone_[static_cast<std::size_t>(i)] = parent->InverseTransformPoint(node->position());
    }

    // Pose the T-pose, read it, and put the rig back as it was.
    std::vector<std::pair<Transform*, glm::quat>> saved;
    for (int i = 0; i < HumanTrait::BoneCount; ++i)
        if (Transform* node = rig[HumanTrait::Bone(i)]) saved.emplace_back(node, node->localRotation());
    BringToTPose(rig, *avatar, *frame);
    for (int i = 0; i < HumanTrait::BoneCount; ++i)
        if (const Transform* node = rig[HumanTrait::Bone(i)])
            avatar->referenceRotation_[static_cast<std::size_t>(i)] = glm::normalize(rig.Rotation(*node));
    const glm::quat toBody = glm::inverse(*frame);
    for (const Alignment& alignment : kTPose) {
        const Transform* node = rig[alignment.bone];
        const auto end = node && !alignment.from ? FirstMapped(rig, alignment.towards) : std::nullopt;
        if (!end || Carried(rig, *avatar, *node, *end)) continue;
        const glm::vec3 along = toBody * (rig.Position(*rig[*end]) - rig.Position(*node));
        if (glm::length(along) < 1e-6f) continue;
        const auto at = static_cast<std::size_t>(HumanTrait::Index(alignment.bone));
        avatar->segmentEnd_[at] = *end;
        avatar->segmentDirection_[at] = glm::normalize(along);
    }
    const glm::vec3 hips = toBody * rig.Position(*rig[B::Hips]);
    float lowest = 0.0f;  // the root, or the lowest T-posed foot when that is below the root
    for (B foot : {B::LeftFoot, B::RightFoot, B::LeftToes, B::RightToes, B::LeftLowerLeg, B::RightLowerLeg})
        if (const Transform* node = rig[foot]) lowest = std::min(lowest, (toBody * rig.Position(*node)).y);
    avatar->humanScale_ = hips.y - lowest;
    avatar->legLength_ = LegLength(rig, *avatar);
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) it->first->SetLocalRotation(it->second);

    if (!(avatar->humanScale_ > 1e-5f)) return Fail("the hips are not above the feet");
    if (!(avatar->legLength_ > 1e-5f)) return Fail("the legs have no length");
    return avatar;
}

}  // namespace engine
