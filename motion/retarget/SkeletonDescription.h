#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "common/RigType.h"
#include "engine/core/Result.h"
#include "engine/scene/Transform.h"

namespace quorrix {

// A skeleton as data: nodes in parent-first order with their rest placement, and the human-bone map.
// The source humanoids of the rig generations are read from these (assets/rigs/*.json).
struct SkeletonDescription {
    struct Node {
        std::string name;
        std::string parent;  // empty: a direct child of the skeleton's root object
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    RigType rigType = RigType::Legacy;
    std::vector<Node> nodes;
    std::map<std::string, std::string> humanBones;  // human bone name -> node name

    // Fails when the file is missing, malformed, or names an unknown parent.
    static engine::Result<SkeletonDescription> Load(const std::filesystem::path& file);
    // assets/rigs/<legacy|gen2|gen3>.json in the read-only assets folder; Gen3x1 shares the Gen3 skeleton.
    static std::filesystem::path FileFor(RigType rigType);

    // Creates the nodes below `root` at their rest placement.
    void Build(engine::Transform& root) const;
};

}  // namespace quorrix
