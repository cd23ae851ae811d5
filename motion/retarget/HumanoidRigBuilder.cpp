/*
 * Resolves the bone names first, then creates the nodes and finally the avatar, which is built
 * from the finished hierarchy. A wrong name therefore returns before anything is added to the
 * scene.
 */
#include "motion/retarget/HumanoidRigBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/HumanTrait.h"

namespace quorrix {

engine::Result<engine::SceneObject*> HumanoidRigBuilder::Build(const std::string& name,
                                                               const SkeletonDescription& description,
                                                               engine::Transform* parent) {
    engine::HumanDescription human;
    for (const auto& [boneName, nodeName] : description.humanBones) {
        auto bone = engine::HumanTrait::BoneFromName(boneName);
        if (!bone) return engine::Fail("Unknown human bone in skeleton description: " + boneName);
        human.human[*bone] = nodeName;
    }
    engine::SceneObject* root = engine::SceneObject::Create(name, parent);
    description.Build(root->transform());
    auto* animator = root->AddComponent<engine::Animator>();
    // A failed avatar build still returns the root, its animator holding a null avatar, so callers
    // that need a humanoid must check it.
    animator->avatar = engine::AvatarBuilder::BuildHumanAvatar(root->transform(), human).value_or(nullptr);
    return root;
}

}  // namespace quorrix
