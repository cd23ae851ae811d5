/*
 * Assembles a complete skinned character from a few parameters. The shape supplies both the
 * skeleton and the segments of the body, so the mesh and the bones fit each other. The order
 * matters: the rig must exist before its bones can be listed, and the list before the mesh can
 * refer to it by index.
 */
#include "motion/retarget/CharacterGenerator.h"

#include <map>

#include <glm/mat4x4.hpp>

#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "motion/retarget/CharacterBodyMesh.h"
#include "motion/retarget/CharacterShape.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/SpringChains.h"

namespace quorrix {

engine::SceneObject* CharacterGenerator::Build(const CharacterParameters& parameters, engine::Transform* parent) {
    const CharacterShape shape = CharacterShape::Make(parameters);
    // The generated skeleton names only bones the humanoid system knows.
    engine::SceneObject* root = HumanoidRigBuilder::Build(parameters.name, shape.skeleton, parent).value();

    engine::SceneObject* body = engine::SceneObject::Create("Body", &root->transform());
    auto* renderer = body->AddComponent<engine::SkinnedMeshRenderer>();
    std::map<std::string, int> boneIndex;
    for (const auto& node : shape.skeleton.nodes) {
        // Taken before the bone is appended, so the size is exactly the index that bone will get.
        boneIndex[node.name] = static_cast<int>(renderer->bones.size());
        renderer->bones.emplace_back(root->transform().FindDeep(node.name));
    }
    renderer->sharedMesh = CharacterBodyMesh::Build(shape, boneIndex);
    // Each bind pose carries a mesh vertex into its bone's local space. It must be taken while the
    // rig still stands as built: there the bone's matrix cancels its inverse and the body keeps
    // its modelled form. The order follows the bone list.
    const glm::mat4 meshToWorld = body->transform().LocalToWorld();
    for (const auto& bone : renderer->bones)
        renderer->sharedMesh->bindposes.push_back(glm::inverse(bone->LocalToWorld()) * meshToWorld);
    renderer->rootBone = root->transform().FindDeep("Hips");
    auto material = std::make_shared<engine::Material>(glm::vec4(parameters.color, 1.0f));
    material->name = parameters.name;
    renderer->sharedMaterial = std::move(material);
    SpringChains::Add(*root);
    return root;
}

}  // namespace quorrix
