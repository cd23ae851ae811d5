/*
 * Builds the sample character package on disk, loads it back through the package and bundle
 * classes, and checks that the result is the character the generator makes. The fixture's Place()
 * does this round trip and hands the placed object to the tests, which measure its skinned bounds,
 * winding and bones, its spring-bone ponytail, and its arm when the retargeter drives it. One test
 * works on the files themselves instead, to see that a package folder already there is kept.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "motion/demo/SamplePackage.h"
#include "motion/retarget/AssetBundle.h"
#include "motion/retarget/CharacterGenerator.h"
#include "motion/retarget/CharacterShape.h"
#include "motion/retarget/DynamicBoneExt.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/LiveHumanoidReTargeting.h"
#include "motion/retarget/ModelPackage.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::HumanBodyBones;
using quorrix::SamplePackage;
using testing_support::StepFrames;

// The unit direction from one bone to the other, free of bone length, so that rigs of different
// proportions can be compared. Both bones must exist and lie apart: the pointers are not checked,
// and a zero-length difference cannot be normalised.
glm::vec3 Segment(const engine::Animator& animator, HumanBodyBones from, HumanBodyBones to) {
    return glm::normalize(animator.GetBoneTransform(to)->position() - animator.GetBoneTransform(from)->position());
}

// The corners of the box around the body as its bones pose it: sum of weight x bone x bind pose x vertex.
std::pair<glm::vec3, glm::vec3> PosedBounds(const engine::SkinnedMeshRenderer& renderer) {
    const engine::Mesh& mesh = *renderer.sharedMesh;
    // The box starts inside out, so the first vertex sets both corners; a mesh without vertices
    // would come back with low above high.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        glm::vec4 posed(0.0f);
        for (int k = 0; k < 4; ++k) {
            const int bone = mesh.boneWeights[v].boneIndex[k];
            // The bind pose takes the vertex into the bone's own space, and the bone's matrix
            // takes it on to the world. The weights of a vertex must sum to 1, or the blended
            // point is scaled about the origin.
            posed += mesh.boneWeights[v].weight[k] *
                     (renderer.bones[static_cast<std::size_t>(bone)]->LocalToWorld() *
                      mesh.bindposes[static_cast<std::size_t>(bone)] * glm::vec4(mesh.vertices[v], 1.0f));
        }
        low = glm::min(low, glm::vec3(posed));
        high = glm::max(high, glm::vec3(posed));
    }
    return {low, high};
}

// How many triangles wind so that their face points the way their first corner's normal does.
int FacesAlongNormals(const engine::Mesh& mesh) {
    int along = 0;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.triangles[t]];
        const glm::vec3 face =
            glm::cross(mesh.vertices[mesh.triangles[t + 1]] - a, mesh.vertices[mesh.triangles[t + 2]] - a);
        // The cross product of two edges changes sign when two corners swap, so a load that flips
        // the winding but not the normals changes this count.
        if (glm::dot(face, mesh.normals[mesh.triangles[t]]) > 0.0f) ++along;
    }
    return along;
}

class SamplePackageTest : public testing_support::EngineTest {
protected:
    // Makes the package under the temporary folder, points the package member at it and
    // instantiates the bundle's model, so tests call it before they read package. If the bundle
    // does not load, the failure is recorded and null is returned. ADD_FAILURE is used because the
    // fatal ASSERT macros do not compile in a function that returns a value.
    engine::SceneObject* Place() {
        auto folder = quorrix::EnsureSamplePackage(data.path());
        if (!folder) ADD_FAILURE() << folder.error();
        package.SetPath(folder.value_or(std::filesystem::path()).string());
        auto bundle = quorrix::AssetBundle::LoadFromFile(package.BundlePath());
        if (!bundle) {
            ADD_FAILURE() << bundle.error();
            return nullptr;
        }
        return testing_support::Expected((*bundle)->Instantiate(SamplePackage::kName));
    }

    testing_support::TempFolder data;
    quorrix::ModelPackage package;
};

TEST_F(SamplePackageTest, IsACompletePackageOfTheGeneratedCharacter) {
    engine::SceneObject* placed = Place();
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(Logged("Path does not contain all bundle files"));
    EXPECT_EQ(package.OutputPath(), (data.path() / "bundles" / "models" / SamplePackage::kName).string());
    ASSERT_TRUE(package.metaData);
    EXPECT_EQ(package.metaData->packageName, SamplePackage::kName);
    ASSERT_NE(package.ThumbnailTexture(), nullptr);
    EXPECT_GT(package.ThumbnailTexture()->width(), 1);

    const auto* renderer = placed->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_GT(renderer->sharedMesh->vertices.size(), 100u);
    const auto* animator = placed->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->isHuman());

    // The rest pose comes back as the generator made it.
    quorrix::CharacterParameters parameters;
    // These parameters must match the ones behind the sample package, since the checks below take
    // this second build as the truth.
    parameters.name = "Generated";
    parameters.ponytailBones = 5;
    engine::SceneObject* generatedObject = quorrix::CharacterGenerator::Build(parameters);
    const auto* generated = generatedObject->GetComponent<engine::Animator>();
    const auto [low, high] = PosedBounds(*renderer);
    const auto [generatedLow, generatedHigh] =
        PosedBounds(*generatedObject->GetComponentInChildren<engine::SkinnedMeshRenderer>());
    // Comparing the posed boxes tests vertices, weights, bones and bind poses at once: an error in
    // one of them that moves the outline shows up here.
    EXPECT_LT(glm::distance(low, generatedLow), 1e-3f);
    EXPECT_LT(glm::distance(high, generatedHigh), 1e-3f);
    // Front faces stay front faces.
    const engine::Mesh& generatedMesh =
        *generatedObject->GetComponentInChildren<engine::SkinnedMeshRenderer>()->sharedMesh;
    ASSERT_EQ(renderer->sharedMesh->triangles.size(), generatedMesh.triangles.size());
    // The counts are compared with each other and not with the number of triangles, which leaves
    // room for a first normal that leans away in the generated mesh too.
    EXPECT_EQ(FacesAlongNormals(*renderer->sharedMesh), FacesAlongNormals(generatedMesh));
    for (HumanBodyBones bone :
         {HumanBodyBones::Hips, HumanBodyBones::Head, HumanBodyBones::LeftHand, HumanBodyBones::RightFoot}) {
        ASSERT_NE(animator->GetBoneTransform(bone), nullptr);
        EXPECT_LT(
            glm::distance(animator->GetBoneTransform(bone)->position(), generated->GetBoneTransform(bone)->position()),
            1e-3f);
    }
}

// The ponytail behind the head hangs on spring bones: it trails the head while the character moves, and
// hangs as it was made again once the character stands still.
TEST_F(SamplePackageTest, ItsPonytailSwingsOnSpringBones) {
    engine::SceneObject* placed = Place();
    ASSERT_NE(placed, nullptr);
    const auto springs = placed->GetComponentsInChildren<quorrix::DynamicBoneExt>();
    ASSERT_EQ(springs.size(), 1u);
    ASSERT_NE(springs.front()->m_Root.get(), nullptr);
    EXPECT_EQ(springs.front()->m_Root->sceneObject().name(), quorrix::CharacterShape::kPonytail);
    StepFrames(1);
    const engine::Transform* head = placed->GetComponent<engine::Animator>()->GetBoneTransform(HumanBodyBones::Head);
    const engine::Transform* tip = placed->transform().FindDeep(std::string(quorrix::CharacterShape::kPonytail) + "4");
    ASSERT_TRUE(head && tip);
    const glm::vec3 hanging = tip->position() - head->position();
    // Moves the character along x at the given speed, with the frame time fixed at 1/60 s to match
    // the shift of speed / 60. The spring bone is asked for an update before each frame. A speed
    // of 0 lets time pass while the character stands still.
    const auto step = [&](int frames, float speed) {
        for (int i = 0; i < frames; ++i) {
            springs.front()->SetToUpdate();
            placed->transform().SetPosition(placed->transform().position() + glm::vec3(speed / 60.0f, 0.0f, 0.0f));
            StepFrames(1, 1.0 / 60.0);
        }
    };
    step(20, 2.0f);
    // Twenty frames at speed 2 carry the character 20 x 2 / 60 = 0.67 units along x, so a trailing
    // tip has a smaller x offset from the head than at rest.
    const glm::vec3 moving = tip->position() - head->position();
    EXPECT_LT(moving.x, hanging.x - 0.01f) << "the tip keeps up with the head";
    // 300 frames give the springs five seconds to settle.
    step(300, 0.0f);
    EXPECT_LT(glm::distance(tip->position() - head->position(), hanging), 0.005f) << "the tip never settled";
}

TEST_F(SamplePackageTest, AnExistingPackageFolderIsLeftAlone) {
    const auto first = quorrix::EnsureSamplePackage(data.path());
    ASSERT_TRUE(first) << first.error();
    const std::filesystem::path bundle = *first / SamplePackage::kName;
    // Cutting the file to 10 bytes marks it: a second call that wrote the package again would
    // change the size.
    std::filesystem::resize_file(bundle, 10);
    ASSERT_TRUE(quorrix::EnsureSamplePackage(data.path()));
    EXPECT_EQ(std::filesystem::file_size(bundle), 10u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 1);  // nothing left aside
}

TEST_F(SamplePackageTest, PlaysThroughTheSingleTargetRetargeter) {
    engine::SceneObject* placed = Place();
    ASSERT_NE(placed, nullptr);
    const auto description =
        quorrix::SkeletonDescription::Load(quorrix::SkeletonDescription::FileFor(quorrix::RigType::Gen3));
    ASSERT_TRUE(description) << description.error();
    engine::SceneObject* legacy = engine::SceneObject::Create("Generic");
    description->Build(legacy->transform());
    engine::SceneObject* humanoid =
        testing_support::Expected(quorrix::HumanoidRigBuilder::Build("Humanoid", *description));
    auto* retargeter = engine::SceneObject::Create("Retargeting")->AddComponent<quorrix::LiveHumanoidReTargeting>();
    retargeter->sourceHumanoidCharacter = humanoid;
    retargeter->SetSourceLegacyCharacter(legacy);
    retargeter->SetDestinationHumanoidCharacter(placed);
    StepFrames(1);

    const auto* source = humanoid->GetComponent<engine::Animator>();
    engine::Transform& arm =
        *legacy->transform().FindDeep(source->GetBoneTransform(HumanBodyBones::LeftUpperArm)->sceneObject().name());
    // Multiplying on the left turns the arm about the z axis of its parent's space, not its own.
    arm.SetLocalRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 0, 1)) * arm.localRotation());
    StepFrames(1);
    const auto* target = placed->GetComponent<engine::Animator>();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, so
    // it is clamped first.
    const float degrees = glm::degrees(
        std::acos(std::clamp(glm::dot(Segment(*source, HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm),
                                      Segment(*target, HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm)),
                             -1.0f, 1.0f)));
    EXPECT_LT(degrees, 10.0f);
}

}  // namespace
