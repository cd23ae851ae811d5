#include "motion/retarget/HumanoidRigBuilder.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/HumanTrait.h"

namespace quorrix {

engine::SceneObject* HumanoidRigBuilder::Build(const std::string& name, const SkeletonDescription& description,
                                               engine::Transform* parent) {
    engine::HumanDescription human;
    for (const auto& [boneName, nodeName] : description.humanBones) {
        auto bone = engine::HumanTrait::BoneFromName(boneName);
        if (!bone) throw std::invalid_argument("Unknown human bone in skeleton description: " + boneName);
        human.human[*bone] = nodeName;
    }
    engine::SceneObject* root = engine::SceneObject::Create(name, parent);
    description.Build(root->transform());
    auto* animator = root->AddComponent<engine::Animator>();
    animator->avatar = engine::AvatarBuilder::BuildHumanAvatar(root->transform(), human).value_or(nullptr);
    return root;
}

}  // namespace quorrix
