#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <assimp/scene.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The file's node hierarchy with Assimp's "$AssimpFbx$" pivot helpers folded into the real node they lead
// to: each node keeps the chain of Assimp nodes whose transforms multiply into its own (helpers outermost
// first, the real node last), so names and child counts are the file's own.
class FoldedNodeTree {
public:
    struct Node {
        std::string name;
        int parent = -1;   // -1: below the import root
        std::string path;  // slash-separated names below the import root
        std::vector<const aiNode*> chain;
        // The parent's scale in the file that this node does not take on (an FBX joint with segment scale
        // compensation, inherit type Rrs); 1 when it inherits scale as usual.
        glm::vec3 ignoredParentScale{1.0f};
    };

    explicit FoldedNodeTree(const aiScene& scene);

    const std::vector<Node>& nodes() const { return nodes_; }
    // The node and chain position of an Assimp node name (helpers included); false when unknown.
    bool Locate(const std::string& assimpName, int& node, int& link) const;
    // The node's local transform at rest, right-handed, below a parent whose scale every child takes on.
    static glm::mat4 RestTransform(const Node& node);
    // A local transform of the file's made into one below such a parent.
    static glm::mat4 Inheriting(const Node& node, const glm::mat4& fileLocal);

private:
    void Visit(const aiNode& node, int parent, std::vector<const aiNode*> helpers);

    std::vector<Node> nodes_;
    std::vector<glm::vec3> fileScale_;  // each node's scale in the file's own terms, below the import root
    std::unordered_map<std::string, std::pair<int, int>> byAssimpName_;
};

}  // namespace engine
