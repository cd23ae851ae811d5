#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Result.h"
#include "engine/scene/Transform.h"
#include "motion/ai/HumanoidRigData.h"

namespace quorrix {

// A take in the AI's own terms: per key, one group of numbers per frame ("root_t" x, y, z; rotations w, x, y,
// z). It writes the AI output text, whole or as a chunk stream, and is sampled from real motion.
struct AIOutputTake {
    struct Key {
        std::string name;
        std::vector<std::vector<float>> frames;
    };
    std::vector<Key> keys;

    // {"key": [[n, n, n], ...], ...}
    std::string ToText() const;
    // The same take in right-handed coordinates, as a reader with `isRightHanded` set takes it: the x of
    // "root_t" and the y and z of each rotation negated.
    AIOutputTake RightHanded() const;
    // One chunk per frame listing every key with that frame's group, chunks joined by "|", inside one "{" "}".
    std::string ToChunkStream() const;

    // Samples `clip` on the skeleton below `scanRoot` at `frameRate` for `frameCount` frames: "root_t" is the
    // hips' local position, each Gen3 key the local rotation of the bone `rig` names at its position. Fails
    // naming a bone the skeleton lacks.
    static engine::Result<AIOutputTake> SampleGen3(const engine::AnimationClip& clip, engine::Transform& scanRoot,
                                                   const HumanoidRigData& rig, float frameRate, int frameCount);
};

}  // namespace quorrix
