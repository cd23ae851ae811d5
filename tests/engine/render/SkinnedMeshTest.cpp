/*
 * Draws a simple two-bone column and checks that its vertices go where bones, blend shapes and the
 * renderer's own object take them. The column's bone indices, its bind poses and the bone list
 * built for it must agree in order and rest position, since together they decide where a vertex
 * lands. The material is unlit orange, so a plain colour comparison tells whether the column
 * covers a point. Each test changes the pose or a weight and then renders again, as the images are
 * snapshots.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTest.h"

namespace {

using namespace engine;
using namespace render_test;

// The column on a shoulder and an elbow one unit above it, seen from the front.
struct Arm {
    Camera* camera = nullptr;
    SceneObject* character = nullptr;
    SceneObject* elbow = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

class SkinnedMeshTest : public RenderTest {
protected:
    // Puts the mesh on a shoulder at the origin with an elbow as its child, so turning the
    // shoulder would carry the elbow along. The returned pointers are plain references to objects
    // that the scene owns.
    static Arm MakeArm(std::shared_ptr<Mesh> mesh) {
        Arm arm;
        arm.camera = MakeCamera("camera", {0, 1, -5}, {0, 1, 0});
        arm.character = SceneObject::Create("character");
        SceneObject* shoulder = SceneObject::Create("shoulder", &arm.character->transform());
        arm.elbow = SceneObject::Create("elbow", &shoulder->transform());
        // The elbow's rest height of 1 must match the bind pose made in MakeColumn, or the forearm
        // would be displaced even when unbent.
        arm.elbow->transform().SetLocalPosition({0, 1, 0});
        arm.skin = arm.character->AddComponent<SkinnedMeshRenderer>();
        arm.skin->sharedMesh = std::move(mesh);
        // The order is what the mesh's bone indices refer to: 0 is the shoulder and 1 the elbow.
        arm.skin->bones = {&shoulder->transform(), &arm.elbow->transform()};
        arm.skin->sharedMaterial = std::make_shared<Material>(glm::vec4(1, 0.5f, 0, 1));
        // Without lighting the column shows exactly the material's colour, which Covered compares
        // with.
        arm.skin->sharedMaterial->unlit = true;
        return arm;
    }
};

// A 0.4-wide column two units high: the lower unit follows bone 0 at the origin, the upper unit bone 1 at
// height 1, like an upper arm and a forearm.
std::shared_ptr<Mesh> MakeColumn() {
    auto mesh = std::make_shared<Mesh>();
    std::shared_ptr<Mesh> cube = Primitives::Make(PrimitiveType::Cube);
    for (int segment = 0; segment < 2; ++segment) {
        // Indices of this segment's triangles start at the vertices already present; without the
        // offset the second cube would reuse the first one's vertices.
        auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (std::size_t i = 0; i < cube->vertices.size(); ++i) {
            // The cube reaches from -0.5 to 0.5, so it becomes 0.4 wide and, moved up by 0.5 +
            // segment, covers heights 0 to 1 for segment 0 and 1 to 2 for segment 1.
            glm::vec3 v = cube->vertices[i] * glm::vec3(0.4f, 1.0f, 0.4f) + glm::vec3(0, 0.5f + segment, 0);
            mesh->vertices.push_back(v);
            mesh->normals.push_back(cube->normals[i]);
            BoneWeight weight;
            // A vertex follows one bone with full weight. The other three slots also name bone 0,
            // but their weight of 0 makes them count for nothing.
            weight.boneIndex = glm::ivec4(segment, 0, 0, 0);
            weight.weight = glm::vec4(1, 0, 0, 0);
            mesh->boneWeights.push_back(weight);
        }
        for (std::uint32_t index : cube->triangles) mesh->triangles.push_back(first + index);
    }
    // A bind pose takes a vertex from mesh space into its bone's space at rest. For the elbow,
    // height 1.8 becomes 0.8, and the resting bone at height 1 brings it back to 1.8.
    mesh->bindposes = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(0, -1, 0))};
    return mesh;
}

// Here a point counts as covered when its pixel has the column's orange, not merely when it
// differs from the background.
bool Covered(const Image& image, const Camera& camera, glm::vec3 world) {
    return Near(PixelAt(image, camera.WorldToScreenPoint(world)), {1, 0.5f, 0, 1});
}

TEST_F(SkinnedMeshTest, BentBoneMovesItsVerticesOnScreen) {
    const Arm arm = MakeArm(MakeColumn());
    Camera* camera = arm.camera;
    SceneObject* character = arm.character;
    SceneObject* elbow = arm.elbow;

    Image straight = RenderScreen();
    elbow->transform().SetLocalEulerAngles({0, 0, 90});
    // Computed after the turn, so it is the place where the forearm's point at 0.8 now lies: level
    // with the elbow, 0.8 to its side, instead of at height 1.8.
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

// A blend shape that slides the forearm's vertices one unit sideways: drawn at its weight, then on top of a
// bent bone, and gone again at weight 0.
TEST_F(SkinnedMeshTest, ABlendShapeMovesItsVerticesBeforeTheBonesBendThem) {
    std::shared_ptr<Mesh> column = MakeColumn();
    // The shape holds one offset per vertex, in the mesh's order; those left at zero do not move.
    BlendShape slide{"Slide", std::vector<glm::vec3>(column->vertices.size(), glm::vec3(0.0f)), {}};
    // MakeColumn adds the two segments one after the other with equally many vertices, so the
    // second half is exactly the forearm.
    for (std::size_t v = column->vertices.size() / 2; v < column->vertices.size(); ++v) slide.deltaVertices[v] = {1, 0, 0};
    column->blendShapes.push_back(slide);
    const Arm arm = MakeArm(column);
    Camera* camera = arm.camera;
    SkinnedMeshRenderer* skin = arm.skin;

    // Weights are percentages: 100 applies the whole offset of one unit and 50 half of it.
    skin->SetBlendShapeWeight(0, 100.0f);
    Image slid = RenderScreen();
    EXPECT_TRUE(Covered(slid, *camera, {1, 1.5f, 0})) << "the forearm slid";
    EXPECT_FALSE(Covered(slid, *camera, {0, 1.5f, 0}));
    EXPECT_TRUE(Covered(slid, *camera, {0, 0.5f, 0})) << "the upper arm is not in the shape";

    skin->SetBlendShapeWeight(0, 50.0f);
    Image half = RenderScreen();
    EXPECT_TRUE(Covered(half, *camera, {0.5f, 1.5f, 0}));
    // At half weight the forearm spans x 0.3 to 0.7. The point at 1.1 would be covered only by the
    // full slide, which spans 0.8 to 1.2.
    EXPECT_FALSE(Covered(half, *camera, {1.1f, 1.5f, 0}));

    skin->SetBlendShapeWeight(0, 0.0f);
    Image back = RenderScreen();
    EXPECT_TRUE(Covered(back, *camera, {0, 1.5f, 0}));
    EXPECT_FALSE(Covered(back, *camera, {1, 1.5f, 0}));
}

TEST_F(SkinnedMeshTest, DestroyedBoneLeavesItsVerticesWithTheRenderer) {
    Camera* camera = MakeCamera("camera", {0, 1, -5}, {0, 1, 0});
    SceneObject* character = SceneObject::Create("character");
    SceneObject* shoulder = SceneObject::Create("shoulder", &character->transform());
    // The elbow has no parent here, so it can stand 3 units away and be destroyed without touching
    // the rest of the character.
    SceneObject* elbow = SceneObject::Create("elbow");
    elbow->transform().SetPosition({3, 1, 0});
    auto* skin = character->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = MakeColumn();
    skin->bones = {&shoulder->transform(), &elbow->transform()};
    skin->sharedMaterial = std::make_shared<Material>(glm::vec4(1, 0.5f, 0, 1));
    skin->sharedMaterial->unlit = true;
    // A vertex at height 1.5 is 0.5 above the resting elbow, so the moved bone at (3, 1, 0) takes
    // it to (3, 1.5, 0).
    EXPECT_TRUE(Covered(RenderScreen(), *camera, {3, 1.5f, 0}));

    SceneObject::Destroy(elbow);
    // The bone is gone only once the frame has ended. Its vertices then go back to where the mesh
    // has them, relative to the renderer's object at the origin.
    testing_support::StepFrames(1);
    Image image = RenderScreen();
    EXPECT_FALSE(Covered(image, *camera, {3, 1.5f, 0}));
    EXPECT_TRUE(Covered(image, *camera, {0, 1.5f, 0}));
}

}  // namespace
