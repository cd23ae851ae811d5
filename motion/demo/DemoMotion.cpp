/*
 * Computes a demo performance for a given skeleton at a given moment: walking, then waving, then
 * squatting. Make checks the needed bones, and the constructor measures the rest pose. Sample
 * first asks Blend for the direction each limb should point, then goes through the nodes from
 * parent to child, turning limbs towards those directions, and last shifts the hips so that the
 * feet stay on the floor or, when root relative, the hips sit at their parent. Sampling keeps no
 * state, so times may be asked for in any order.
 */
#include "motion/demo/DemoMotion.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace quorrix {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// The turned segments: the human bone that turns and the one it points at. Feet come third on each side.
struct SegmentBones {
    const char* from;
    const char* to;
};
// Entries follow the order of Segment, whose values index segments_ and the target directions; the
// lower part of a limb comes right after the upper, as Blend's leg + 1 and arm + 1 expect.
constexpr SegmentBones kSegmentBones[] = {
    {"LeftUpperLeg", "LeftLowerLeg"},  {"LeftLowerLeg", "LeftFoot"},   {"LeftFoot", "LeftToes"},
    {"RightUpperLeg", "RightLowerLeg"}, {"RightLowerLeg", "RightFoot"}, {"RightFoot", "RightToes"},
    {"LeftUpperArm", "LeftLowerArm"},  {"LeftLowerArm", "LeftHand"},
    {"RightUpperArm", "RightLowerArm"}, {"RightLowerArm", "RightHand"},
};
enum Segment { kLeftThigh, kLeftShin, kLeftFoot, kRightThigh, kRightShin, kRightFoot, kLeftArm, kLeftForearm,
               kRightArm, kRightForearm };

// The body's axes and the feet as they rest.
struct Body {
    glm::vec3 right;
    glm::vec3 up;
    glm::vec3 forward;
    glm::vec3 leftFoot;
    glm::vec3 rightFoot;

    // Down, turned `pitch` degrees to the front and then `out` degrees to the side `side` (-1 left, +1 right).
    glm::vec3 Limb(float pitch, float out, float side) const {
        // Pitch 0 and out 0 give straight down, pitch 90 gives forward, and out 90 gives straight
        // to the side whatever the pitch.
        const float p = glm::radians(pitch);
        const float o = glm::radians(out);
        const glm::vec3 frontal = -up * std::cos(p) + forward * std::sin(p);
        return glm::normalize(frontal * std::cos(o) + right * (side * std::sin(o)));
    }
};

// Degrees measured from straight down in the body's frame, not from the parent limb: a thigh at 25
// with a shin at 20 is a knee bent by 5.
struct Limbs {
    float thigh[2];    // left, right
    float shin[2];
    float arm[2];
    float armOut[2];
    float forearm[2];
    float forearmOut[2];
};

float Smoothstep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// One stride per second, arms swinging against the legs; the knee bends while its leg swings forward.
Limbs Walk(float seconds) {
    Limbs limbs{};
    for (int side = 0; side < 2; ++side) {
        const float phase = kTwoPi * seconds + (side == 0 ? 0.0f : glm::pi<float>());
        limbs.thigh[side] = 25.0f * std::sin(phase);
        // cos(phase) is positive just while the thigh angle grows. At phase 0 the thigh is at 0
        // and the shin at -55; a quarter stride later they are at 25 and 20.
        limbs.shin[side] = limbs.thigh[side] - 5.0f - 50.0f * std::max(0.0f, std::cos(phase));
        limbs.arm[side] = -22.0f * std::sin(phase);
        limbs.armOut[side] = 8.0f;
        limbs.forearm[side] = limbs.arm[side] + 20.0f;
        limbs.forearmOut[side] = 8.0f;
    }
    return limbs;
}

// The right arm raised, its forearm waving one and a half times a second.
Limbs Wave(float seconds) {
    Limbs limbs{};
    for (int side = 0; side < 2; ++side) {
        limbs.shin[side] = -3.0f;
        limbs.arm[side] = 5.0f;
        limbs.armOut[side] = 8.0f;
        limbs.forearm[side] = 15.0f;
        limbs.forearmOut[side] = 8.0f;
    }
    limbs.armOut[1] = 125.0f;
    limbs.forearm[1] = 0.0f;
    // Swings between 140 and 210; past 180, which is straight up, the forearm tips over towards
    // the other side.
    limbs.forearmOut[1] = 175.0f + 35.0f * std::sin(kTwoPi * 1.5f * seconds);
    return limbs;
}

// Down and up again every 1.4 s, arms reaching forward for balance.
Limbs Squat(float seconds, float& depth) {
    // 0 is standing and 1 the lowest point, reached after 0.7 s. Blend needs the depth as well,
    // for the forward lean.
    depth = 0.5f - 0.5f * std::cos(kTwoPi * seconds / 1.4f);
    Limbs limbs{};
    for (int side = 0; side < 2; ++side) {
        limbs.thigh[side] = 85.0f * depth;
        limbs.shin[side] = -40.0f * depth;
        limbs.arm[side] = 5.0f + 80.0f * depth;
        limbs.armOut[side] = 8.0f;
        limbs.forearm[side] = limbs.arm[side] + 10.0f;
        limbs.forearmOut[side] = 8.0f;
    }
    return limbs;
}

constexpr float kWaveStart = 3.0f;
constexpr float kSquatStart = 5.2f;
// Each change is centred on its start time: walk fades into wave from 2.75 to 3.25 s, wave into
// squat from 4.95 to 5.45 s.
constexpr float kBlendSeconds = 0.5f;

// A node's placement in the root frame (uniform scales only, as skeletons carry them).
struct World {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float scale = 1.0f;

    glm::vec3 Apply(const glm::vec3& local) const { return position + rotation * (local * scale); }
    glm::vec3 Unapply(const glm::vec3& world) const { return glm::inverse(rotation) * (world - position) / scale; }
};

World Child(const World& parent, const SkeletonDescription::Node& node) {
    return {parent.Apply(node.position), parent.rotation * node.rotation, parent.scale * node.scale.x};
}

// The node of `description` that carries a human bone.
engine::Result<int> NodeIn(const SkeletonDescription& description, const char* humanBone) {
    auto bone = description.humanBones.find(humanBone);
    if (bone == description.humanBones.end())
        return engine::Fail(std::string("the skeleton has no human bone ") + humanBone);
    for (std::size_t i = 0; i < description.nodes.size(); ++i)
        if (description.nodes[i].name == bone->second) return static_cast<int>(i);
    return engine::Fail("the skeleton has no node " + bone->second);
}

// The shortest turn from one direction to another.
glm::quat Turn(const glm::vec3& from, const glm::vec3& to) { return glm::rotation(from, to); }

}  // namespace

engine::Result<DemoMotion> DemoMotion::Make(SkeletonDescription skeleton, bool rootRelative) {
    // Besides the hips, the segments name every bone that the motion turns or measures.
    std::vector<const char*> needed{"Hips"};
    for (const SegmentBones& bones : kSegmentBones) needed.insert(needed.end(), {bones.from, bones.to});
    for (const char* humanBone : needed)
        if (const engine::Result<int> node = NodeIn(skeleton, humanBone); !node) return engine::Fail(node.error());
    return DemoMotion(std::move(skeleton), rootRelative);
}

DemoMotion::DemoMotion(SkeletonDescription skeleton, bool rootRelative)
    : skeleton_(std::move(skeleton)), rootRelative_(rootRelative) {
    std::unordered_map<std::string, int> index;
    for (const auto& node : skeleton_.nodes) {
        // A parent has to be listed before its children: index.at throws for a name not met yet,
        // and the rest and sampling loops read the parent's result first.
        parents_.push_back(node.parent.empty() ? -1 : index.at(node.parent));
        index[node.name] = static_cast<int>(parents_.size()) - 1;
    }
    std::vector<World> rest;
    for (std::size_t i = 0; i < skeleton_.nodes.size(); ++i)
        rest.push_back(Child(parents_[i] < 0 ? World{} : rest[parents_[i]], skeleton_.nodes[i]));
    for (const World& world : rest) restWorld_.push_back(world.position);

    // Make has checked that every bone named here is there.
    auto node = [this](const char* humanBone) { return *NodeOf(humanBone); };
    hips_ = node("Hips");
    segmentOf_.assign(skeleton_.nodes.size(), -1);
    for (const SegmentBones& bones : kSegmentBones) {
        const int from = node(bones.from);
        const int to = node(bones.to);
        segmentOf_[from] = static_cast<int>(segments_.size());
        // The offset is kept in the turning bone's own frame, so rotating it by the bone's current
        // rotation tells where the limb points.
        segments_.push_back({from, to, rest[from].Unapply(rest[to].position)});
    }
    for (const char* bone : {"LeftFoot", "LeftToes", "RightFoot", "RightToes"}) feet_.push_back(node(bone));

    const glm::vec3 across = restWorld_[node("RightUpperLeg")] - restWorld_[node("LeftUpperLeg")];
    // Dropping y keeps the axis level even if one hip sits higher. With right along +x and up
    // along +y, the cross product that follows gives forward as +z.
    right_ = glm::normalize(glm::vec3(across.x, 0.0f, across.z));
    forward_ = glm::cross(right_, up());
    restFootDirections_ = {glm::normalize(restWorld_[node("LeftToes")] - restWorld_[node("LeftFoot")]),
                           glm::normalize(restWorld_[node("RightToes")] - restWorld_[node("RightFoot")])};
    restFloor_ = restWorld_[feet_[0]].y;
    for (int foot : feet_) restFloor_ = std::min(restFloor_, restWorld_[foot].y);
    restFeetCentre_ = 0.5f * (restWorld_[feet_[0]] + restWorld_[feet_[2]]);
}

engine::Result<int> DemoMotion::NodeOf(const char* humanBone) const { return NodeIn(skeleton_, humanBone); }

DemoMotion::Targets DemoMotion::Blend(float seconds) const {
    const Body body{right_, up(), forward_, restFootDirections_[0], restFootDirections_[1]};
    float depth = 0.0f;
    const Limbs poses[] = {Walk(seconds), Wave(seconds), Squat(seconds - kSquatStart, depth)};
    const float half = 0.5f * kBlendSeconds;
    const float waveIn = Smoothstep(kWaveStart - half, kWaveStart + half, seconds);
    const float squatIn = Smoothstep(kSquatStart - half, kSquatStart + half, seconds);
    // These sum to 1 because the wave is fully in before the squat begins: at 3.0 s they are 0.5,
    // 0.5 and 0. Moving the two start times closer together than kBlendSeconds would break that.
    const float weights[] = {1.0f - waveIn, waveIn * (1.0f - squatIn), squatIn};

    Targets targets{};
    for (int p = 0; p < 3; ++p) {
        const Limbs& limbs = poses[p];
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? -1.0f : 1.0f;
            const int leg = side == 0 ? kLeftThigh : kRightThigh;
            const int arm = side == 0 ? kLeftArm : kRightArm;
            targets.directions[leg] += weights[p] * body.Limb(limbs.thigh[side], 0.0f, sign);
            targets.directions[leg + 1] += weights[p] * body.Limb(limbs.shin[side], 0.0f, sign);
            targets.directions[arm] += weights[p] * body.Limb(limbs.arm[side], limbs.armOut[side], sign);
            targets.directions[arm + 1] += weights[p] * body.Limb(limbs.forearm[side], limbs.forearmOut[side], sign);
        }
    }
    for (glm::vec3& direction : targets.directions) direction = glm::normalize(direction);
    // Set after the loop, since no pose adds to the feet and normalising a zero sum gives no
    // direction. The feet keep their rest directions while the shins tilt.
    targets.directions[kLeftFoot] = body.leftFoot;
    targets.directions[kRightFoot] = body.rightFoot;
    targets.leanDegrees = weights[0] * 4.0f + weights[2] * 35.0f * depth;
    return targets;
}

DemoMotion::Pose DemoMotion::Sample(float seconds) const {
    const Targets targets = Blend(seconds);
    const glm::quat lean = glm::angleAxis(glm::radians(targets.leanDegrees), right_);
    const std::size_t count = skeleton_.nodes.size();
    std::vector<World> world(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& node = skeleton_.nodes[i];
        World& w = world[i];
        w = Child(parents_[i] < 0 ? World{} : world[parents_[i]], node);
        // Leaning before the children are placed carries the body above along; the limbs are then
        // aimed in the root frame, so the lean does not change where they point.
        if (static_cast<int>(i) == hips_) w.rotation = lean * w.rotation;
        if (const int s = segmentOf_[i]; s >= 0) {
            const glm::vec3 pointing = glm::normalize(w.rotation * segments_[s].restOffset);
            // The shortest turn from where the limb points now to its target, put on top of the
            // inherited rotation; bones outside a segment keep their rest turn relative to their
            // parent.
            w.rotation = glm::normalize(Turn(pointing, targets.directions[s]) * w.rotation);
        }
    }

    // Keep the lowest foot point on the rest floor and the feet centred where they rest.
    glm::vec3 shift(0.0f);
    if (rootRelative_) {
        shift = (parents_[hips_] < 0 ? glm::vec3(0.0f) : world[parents_[hips_]].position) - world[hips_].position;
    } else {
        float floor = world[feet_[0]].position.y;
        for (int foot : feet_) floor = std::min(floor, world[foot].position.y);
        const glm::vec3 centre = 0.5f * (world[feet_[0]].position + world[feet_[2]].position);
        // With the hips held still, bending the legs lifts the feet: a lowest point 0.3 above
        // restFloor_ gives a y of -0.3, which sinks the hips.
        shift = {restFeetCentre_.x - centre.x, restFloor_ - floor, restFeetCentre_.z - centre.z};
    }

    Pose pose;
    for (std::size_t i = 0; i < count; ++i) {
        const int parent = parents_[i];
        bool belowHips = false;
        for (int n = static_cast<int>(i); n >= 0 && !belowHips; n = parents_[n]) belowHips = n == hips_;
        // Climbing the parents finds the nodes at or under the hips. They share one shift, so
        // among local positions only that of the hips changes.
        if (belowHips) world[i].position += shift;
        // Parents come earlier and have had their shift already, so taking this placement out of
        // the node's own gives its local values.
        const World above = parent < 0 ? World{} : world[parent];
        pose.localRotations.push_back(glm::normalize(glm::inverse(above.rotation) * world[i].rotation));
        pose.localPositions.push_back(static_cast<int>(i) == hips_ ? above.Unapply(world[i].position)
                                                                   : skeleton_.nodes[i].position);
        pose.worldPositions.push_back(world[i].position);
    }
    return pose;
}

}  // namespace quorrix
