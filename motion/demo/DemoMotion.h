#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Result.h"
#include "motion/retarget/SkeletonDescription.h"

namespace quorrix {

// The demonstration scan's motion on one skeleton: a walk on the spot, a wave and two squats, made from
// limb directions in the body's own frame, so that skeletons with different rest orientations move alike.
// Everything is in the skeleton root's left-handed frame.
class DemoMotion {
public:
    static constexpr float kLengthSeconds = 8.0f;
    static constexpr int kFrameRate = 30;
    static constexpr int kFrameCount = static_cast<int>(kLengthSeconds) * kFrameRate;

    // One sample of every node, in the description's order.
    struct Pose {
        std::vector<glm::vec3> localPositions;
        std::vector<glm::quat> localRotations;
        std::vector<glm::vec3> worldPositions;
    };

    // With `rootRelative` the hips stay at their parent's origin (as Gen2 scans carry them); otherwise the
    // hips move so that the lowest foot stays on the rest floor. Fails when the description lacks a human
    // bone the motion needs.
    static engine::Result<DemoMotion> Make(SkeletonDescription skeleton, bool rootRelative);

    const SkeletonDescription& skeleton() const { return skeleton_; }
    Pose Sample(float seconds) const;

    // Each node's parent index (-1 for a top node).
    const std::vector<int>& parents() const { return parents_; }
    // The node that carries a human bone; fails when there is none.
    engine::Result<int> NodeOf(const char* humanBone) const;
    // The node of the human bone Hips, and the body's axes at rest.
    int hipsNode() const { return hips_; }
    glm::vec3 right() const { return right_; }
    glm::vec3 up() const { return {0.0f, 1.0f, 0.0f}; }
    glm::vec3 forward() const { return forward_; }

private:
    static constexpr int kSegmentCount = 10;
    // Each limb segment's direction in the root frame, and the torso's forward lean.
    struct Targets {
        glm::vec3 directions[kSegmentCount];
        float leanDegrees = 0.0f;
    };
    struct Segment {
        int node;               // the node turned
        int end;                // the node that it points at
        glm::vec3 restOffset;   // `end` in `node`'s local frame
    };
    DemoMotion(SkeletonDescription skeleton, bool rootRelative);
    Targets Blend(float seconds) const;

    SkeletonDescription skeleton_;
    bool rootRelative_;
    std::vector<int> parents_;
    std::vector<int> segmentOf_;  // per node: index into segments_, or -1
    std::vector<Segment> segments_;
    std::vector<int> feet_;
    int hips_ = -1;
    glm::vec3 right_{1.0f, 0.0f, 0.0f};
    glm::vec3 forward_{0.0f, 0.0f, 1.0f};
    std::vector<glm::vec3> restWorld_;
    std::vector<glm::vec3> restFootDirections_;
    float restFloor_ = 0.0f;
    glm::vec3 restFeetCentre_{0.0f};
};

}  // namespace quorrix
