#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTest.h"

namespace {

using namespace engine;
using namespace render_test;

class SkinnedMeshTest : public RenderTest {};

// A 0.4-wide column two units high: the lower unit follows bone 0 at the origin, the upper unit bone 1 at
// height 1, like an upper arm and a forearm.
std::shared_ptr<Mesh> MakeColumn() {
    auto mesh = std::make_shared<Mesh>();
    std::shared_ptr<Mesh> cube = Primitives::Make(PrimitiveType::Cube);
    for (int segment = 0; segment < 2; ++segment) {
        auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (std::size_t i = 0; i < cube->vertices.size(); ++i) {
            glm::vec3 v = cube->vertices[i] * glm::vec3(0.4f, 1.0f, 0.4f) + glm::vec3(0, 0.5f + segment, 0);
            mesh->vertices.push_back(v);
            mesh->normals.push_back(cube->normals[i]);
            BoneWeight weight;
            weight.boneIndex = glm::ivec4(segment, 0, 0, 0);
            weight.weight = glm::vec4(1, 0, 0, 0);
            mesh->boneWeights.push_back(weight);
        }
        for (std::uint32_t index : cube->triangles) mesh->triangles.push_back(first + index);
    }
    mesh->bindposes = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(0, -1, 0))};
    return mesh;
}

bool Covered(const Image& image, const Camera& camera, glm::vec3 world) {
    return Near(PixelAt(image, camera.WorldToScreenPoint(world)), {1, 0.5f, 0, 1});
}

TEST_F(SkinnedMeshTest, BentBoneMovesItsVerticesOnScreen) {
    Camera* camera = MakeCamera("camera", {0, 1, -5}, {0, 1, 0});
    SceneObject* character = SceneObject::Create("character");
    SceneObject* shoulder = SceneObject::Create("shoulder", &character->transform());
    SceneObject* elbow = SceneObject::Create("elbow", &shoulder->transform());
    elbow->transform().SetLocalPosition({0, 1, 0});
    auto* skin = character->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = MakeColumn();
    skin->bones = {&shoulder->transform(), &elbow->transform()};
    skin->sharedMaterial = std::make_shared<Material>(glm::vec4(1, 0.5f, 0, 1));
    skin->sharedMaterial->unlit = true;

    Image straight = RenderScreen();
    elbow->transform().SetLocalEulerAngles({0, 0, 90});
    glm::vec3 hand = elbow->transform().TransformPoint({0, 0.8f, 0});
    Image bent = RenderScreen();

    EXPECT_TRUE(Covered(straight, *camera, {0, 1.8f, 0}));
    EXPECT_FALSE(Covered(straight, *camera, hand));
    EXPECT_FALSE(Covered(bent, *camera, {0, 1.8f, 0}));
    EXPECT_TRUE(Covered(bent, *camera, hand)) << "the forearm points where its bone turned";
    EXPECT_TRUE(Covered(bent, *camera, {0, 0.5f, 0})) << "the upper arm stays";

    // Moving the whole character moves the skin with it.
    character->transform().SetPosition({1, 0, 0});
    Image moved = RenderScreen();
    EXPECT_FALSE(Covered(moved, *camera, {0, 0.5f, 0}));
    EXPECT_TRUE(Covered(moved, *camera, {1, 0.5f, 0}));
}

TEST_F(SkinnedMeshTest, DestroyedBoneLeavesItsVerticesWithTheRenderer) {
    Camera* camera = MakeCamera("camera", {0, 1, -5}, {0, 1, 0});
    SceneObject* character = SceneObject::Create("character");
    SceneObject* shoulder = SceneObject::Create("shoulder", &character->transform());
    SceneObject* elbow = SceneObject::Create("elbow");
    elbow->transform().SetPosition({3, 1, 0});
    auto* skin = character->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = MakeColumn();
    skin->bones = {&shoulder->transform(), &elbow->transform()};
    skin->sharedMaterial = std::make_shared<Material>(glm::vec4(1, 0.5f, 0, 1));
    skin->sharedMaterial->unlit = true;
    EXPECT_TRUE(Covered(RenderScreen(), *camera, {3, 1.5f, 0}));

    SceneObject::Destroy(elbow);
    testing_support::StepFrames(1);
    Image image = RenderScreen();
    EXPECT_FALSE(Covered(image, *camera, {3, 1.5f, 0}));
    EXPECT_TRUE(Covered(image, *camera, {0, 1.5f, 0}));
}

}  // namespace
