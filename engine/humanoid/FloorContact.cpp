#include "engine/humanoid/FloorContact.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "engine/humanoid/BodyFrame.h"
#include "engine/scene/Transform.h"

namespace engine {

FloorContact::FloorContact(std::shared_ptr<const Avatar> avatar, Transform& root)
    : avatar_(std::move(avatar)), root_(&root) {
    if (!avatar_ || !avatar_->isHuman()) throw std::invalid_argument("not a valid humanoid avatar");
    using B = HumanBodyBones;
    const std::array<std::array<B, 4>, 2> bones = {{{B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, B::LeftToes},
                                                    {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, B::RightToes}}};
    for (std::size_t side = 0; side < 2; ++side) {
        Leg& leg = legs_[side];
        leg.thigh = avatar_->FindBone(root, bones[side][0]);
        leg.shin = avatar_->FindBone(root, bones[side][1]);
        leg.foot = avatar_->FindBone(root, bones[side][2]);
        leg.toes = avatar_->FindBone(root, bones[side][3]);
        for (std::size_t k = 0; k < 3; ++k)
            if (!(k == 0 ? leg.thigh : k == 1 ? leg.shin : leg.foot).get())
                throw std::invalid_argument("the human bone " + std::string(HumanTrait::BoneName(bones[side][k])) +
                                            " is not below " + root.name());
    }
    up_ = avatar_->bodyFrame() * glm::vec3(0.0f, 1.0f, 0.0f);
    restFloor_ = std::min(Height(legs_[0]), Height(legs_[1]));
}

float FloorContact::Height(const Leg& leg) const {
    const auto up = [&](const Transform* node) {
        return glm::dot(root_->InverseTransformPoint(node->position()), up_);
    };
    const float foot = up(leg.foot.get());
    return leg.toes.get() ? std::min(foot, up(leg.toes.get())) : foot;
}

std::array<float, 2> FloorContact::Sense() {
    if (!root_.get()) throw std::logic_error("the rig's root is gone");
    const std::array<float, 2> feet = {Height(legs_[0]), Height(legs_[1])};
    recent_[static_cast<std::size_t>(seen_ % 3)] = std::min(feet[0], feet[1]);
    ++seen_;
    const float held = *std::max_element(recent_.begin(), recent_.begin() + std::min(seen_, 3));
    // Until three frames are in, the floor is what they held; then the lowest any three held. One frame alone
    // could be a stray one: nothing stands on the floor until a second tells.
    floor_ = seen_ <= 3 ? held : std::min(floor_, held);
    if (seen_ < 2) return {kUnknown, kUnknown};
    const float leg = avatar_->legLength();
    return {(feet[0] - floor_) / leg, (feet[1] - floor_) / leg};
}

void FloorContact::Plant(const std::array<float, 2>& heights) {
    if (!root_.get()) throw std::logic_error("the rig's root is gone");
    for (std::size_t side = 0; side < 2; ++side) {
        const float above = std::abs(heights[side]);  // a foot deep below the floor is the source's own fault
        if (!(above < 2.0f * kContact)) continue;
        const float weight = above <= kContact ? 1.0f : (2.0f * kContact - above) / kContact;
        const float most = kMostLift * avatar_->legLength();
        PlantLeg(legs_[side], weight * std::clamp(restFloor_ - Height(legs_[side]), -most, most));
    }
}

// Moves the foot `lift` root units along the body's up: the knee bends or opens to the new reach in the leg's
// plane, the thigh swings the ankle onto it, and the foot keeps its turn.
void FloorContact::PlantLeg(const Leg& leg, float lift) {
    Transform* thigh = leg.thigh.get();
    Transform* shin = leg.shin.get();
    Transform* foot = leg.foot.get();
    if (!thigh || !shin || !foot || std::abs(lift) < 1e-7f) return;
    const glm::vec3 hip = thigh->position(), knee = shin->position(), ankle = foot->position();
    const glm::vec3 goal = root_->TransformPoint(root_->InverseTransformPoint(ankle) + up_ * lift);
    const glm::quat footTurn = foot->rotation();
    // A foot beside the leg (an IK bone) moves with the shin as a child would.
    const bool child = foot->parent() == shin;
    const glm::vec3 footInShin = shin->InverseTransformPoint(ankle);

    const float upper = glm::distance(hip, knee), lower = glm::distance(knee, ankle);
    if (!(upper > 1e-7f && lower > 1e-7f)) return;
    const float reach = std::clamp(glm::distance(hip, goal), std::abs(upper - lower) * 1.0001f + 1e-7f,
                                   (upper + lower) * 0.9999f);
    const auto kneeAngle = [&](float across) {
        return std::acos(std::clamp((upper * upper + lower * lower - across * across) / (2.0f * upper * lower),
                                    -1.0f, 1.0f));
    };
    glm::vec3 axis = glm::cross(knee - hip, ankle - knee);
    if (glm::length(axis) < 1e-6f * upper * lower)
        axis = root_->rotation() * (avatar_->bodyFrame() * glm::vec3(1.0f, 0.0f, 0.0f));  // straight: bends forward
    const glm::quat bend =
        glm::angleAxis(kneeAngle(glm::distance(hip, ankle)) - kneeAngle(reach), glm::normalize(axis));
    shin->SetRotation(glm::normalize(bend * shin->rotation()));
    const glm::vec3 bentAnkle = knee + bend * (ankle - knee);
    const glm::vec3 from = bentAnkle - hip, to = goal - hip;
    if (glm::length(from) > 1e-7f && glm::length(to) > 1e-7f)
        thigh->SetRotation(
            glm::normalize(RotationBetween(glm::normalize(from), glm::normalize(to)) * thigh->rotation()));
    if (!child) foot->SetPosition(shin->TransformPoint(footInShin));
    foot->SetRotation(footTurn);
}

}  // namespace engine
