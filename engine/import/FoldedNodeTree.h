#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <assimp/scene.h>
#include <glm/mat4x4.hpp>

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
    };

    explicit FoldedNodeTree(const aiScene& scene);

    const std::vector<Node>& nodes() const { return nodes_; }
    // The node and chain position of an Assimp node name (helpers included); false when unknown.
    bool Locate(const std::string& assimpName, int& node, int& link) const;
    // The node's local transform at rest, right-handed.
    static glm::mat4 RestTransform(const Node& node);

private:
    void Visit(const aiNode& node, int parent, std::vector<const aiNode*> helpers);

    std::vector<Node> nodes_;
    std::unordered_map<std::string, std::pair<int, int>> byAssimpName_;
};

}  // namespace engine
