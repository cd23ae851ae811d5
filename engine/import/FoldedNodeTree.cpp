#include "engine/import/FoldedNodeTree.h"

#include <string_view>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/import/AssimpConversion.h"

namespace engine {
namespace {

constexpr std::string_view kHelperMark = "_$AssimpFbx$_";

bool IsHelper(const aiNode& node) {
    return std::string_view(node.mName.C_Str()).find(kHelperMark) != std::string_view::npos;
}

// Assimp's own stand-in for a file without a single top node.
bool IsSyntheticRoot(const aiNode& node) {
    const std::string_view name = node.mName.C_Str();
    return name == "RootNode" || name == "ROOT";
}

// FBX's inherit type Rrs: the node keeps its parent's rotation but not its scale (Maya's segment scale
// compensation); its translation still lies in the scaled parent.
bool IgnoresParentScale(const aiNode& node) {
    int inheritType = 0;
    return node.mMetaData && node.mMetaData->Get("InheritType", inheritType) && inheritType == 2;
}

glm::vec3 ScaleOf(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

}  // namespace

FoldedNodeTree::FoldedNodeTree(const aiScene& scene) {
    const aiNode& root = *scene.mRootNode;
    if (IsSyntheticRoot(root)) {
        for (unsigned i = 0; i < root.mNumChildren; ++i) Visit(*root.mChildren[i], -1, {});
    } else {
        Visit(root, -1, {});
    }
}

void FoldedNodeTree::Visit(const aiNode& node, int parent, std::vector<const aiNode*> helpers) {
    helpers.push_back(&node);
    if (IsHelper(node)) {
        for (unsigned i = 0; i < node.mNumChildren; ++i) Visit(*node.mChildren[i], parent, helpers);
        return;  // a helper chain that leads to no real node adds nothing
    }
    Node folded;
    folded.name = node.mName.C_Str();
    folded.parent = parent;
    folded.path = parent < 0 ? folded.name : nodes_[static_cast<std::size_t>(parent)].path + "/" + folded.name;
    folded.chain = std::move(helpers);
    const glm::vec3 parentScale = parent < 0 ? glm::vec3(1.0f) : fileScale_[static_cast<std::size_t>(parent)];
    const glm::vec3 ownScale = ScaleOf(RestTransform(folded));
    if (IgnoresParentScale(node)) {
        folded.ignoredParentScale = parentScale;
        fileScale_.push_back(ownScale);
    } else {
        fileScale_.push_back(parentScale * ownScale);
    }
    const int index = static_cast<int>(nodes_.size());
    for (std::size_t link = 0; link < folded.chain.size(); ++link)
        byAssimpName_.try_emplace(folded.chain[link]->mName.C_Str(), index, static_cast<int>(link));
    nodes_.push_back(std::move(folded));
    for (unsigned i = 0; i < node.mNumChildren; ++i) Visit(*node.mChildren[i], index, {});
}

bool FoldedNodeTree::Locate(const std::string& assimpName, int& node, int& link) const {
    const auto found = byAssimpName_.find(assimpName);
    if (found == byAssimpName_.end()) return false;
    node = found->second.first;
    link = found->second.second;
    return true;
}

glm::mat4 FoldedNodeTree::RestTransform(const Node& node) {
    glm::mat4 m(1.0f);
    for (const aiNode* link : node.chain) m = m * ToGlm(link->mTransformation);
    return Inheriting(node, m);
}

// Scaling the node's own frame by the inverse of the parent scale it ignores undoes that scale on the node
// and below it, while its translation stays in the scaled parent as the file means.
glm::mat4 FoldedNodeTree::Inheriting(const Node& node, const glm::mat4& fileLocal) {
    if (node.ignoredParentScale == glm::vec3(1.0f)) return fileLocal;
    return glm::scale(fileLocal, 1.0f / node.ignoredParentScale);
}

}  // namespace engine
