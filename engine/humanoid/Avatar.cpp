/*
 * Looks up a bone's node by its mapped name, trying the root itself before the nodes below it.
 */
#include "engine/humanoid/Avatar.h"

#include "engine/scene/Transform.h"

namespace engine {

Transform* Avatar::FindBone(const Transform& root, HumanBodyBones bone) const {
    const auto mapped = description_.human.find(bone);
    if (mapped == description_.human.end()) return nullptr;
    if (root.name() == mapped->second) return const_cast<Transform*>(&root);
    return root.FindDeep(mapped->second);
}

}  // namespace engine
