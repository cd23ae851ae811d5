/*
 * Finds the top node of each spring chain in a character's tree and adds one spring component per
 * chain. All the components sit on the character object itself and are told apart by their m_Root.
 */
#include "motion/retarget/SpringChains.h"

#include <string_view>

namespace quorrix {

namespace {

bool InChain(const engine::Transform& node) { return std::string_view(node.sceneObject().name()).starts_with(SpringChains::kPrefix); }

void FindRoots(engine::Transform& node, std::vector<engine::Transform*>& roots) {
    for (engine::Transform* child : node.children()) {
        // In Hips > SpringA > SpringB only SpringA is recorded, and the search does not go below
        // it. A prefixed child of a prefixed starting node is not a root, but its own children are
        // still searched.
        if (InChain(*child) && !InChain(node))
            roots.push_back(child);
        else
            FindRoots(*child, roots);
    }
}

}  // namespace

std::vector<DynamicBoneExt*> SpringChains::Add(engine::SceneObject& character) {
    std::vector<engine::Transform*> roots;
    FindRoots(character.transform(), roots);
    std::vector<DynamicBoneExt*> added;
    for (engine::Transform* root : roots) {
        auto* springs = character.AddComponent<DynamicBoneExt>();
        springs->m_Root = root;
        // Loose hair: it lags the head, swings a little, and comes back to hang as it was made.
        springs->m_Damping = 0.12f;
        springs->m_Elasticity = 0.04f;
        springs->m_Stiffness = 0.2f;
        springs->m_Inert = 0.0f;
        springs->m_Gravity = {0.0f, -0.004f, 0.0f};
        added.push_back(springs);
    }
    return added;
}

}  // namespace quorrix
