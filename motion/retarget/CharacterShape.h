#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "motion/retarget/CharacterParameters.h"
#include "motion/retarget/SkeletonDescription.h"

namespace quorrix {

// A generated character's skeleton (T-posed, facing +Z, node names = human bone names) and the capsules
// that make up its body, each following one bone.
struct CharacterShape {
    struct Segment {
        std::string bone;
        std::string parentBone;  // blended with near the segment's start; empty for none
        std::string endBone;     // blended with near its end; empty for none
        glm::vec3 from{0.0f};    // rest positions in the character's root space
        glm::vec3 to{0.0f};
        float radius = 0.05f;
    };

    // The first bone of the ponytail chain, when the character has one.
    static constexpr const char* kPonytail = "SpringPonytail";

    SkeletonDescription skeleton;
    std::vector<Segment> segments;

    // Leg proportions follow the Gen3 source skeleton's, so that retargeted feet meet the floor.
    static CharacterShape Make(const CharacterParameters& parameters);
};

}  // namespace quorrix
