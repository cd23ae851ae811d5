/*
 * The generated demo scans are loaded through the asset loader with the skeleton import options
 * and checked against the data they should carry. SetUp writes the files to a temporary folder.
 * Import loads one scan and leaves its animation and first state in the fixture, with playback
 * stopped, so a test picks the moment to look at by setting the time. The tests go from the joint
 * hierarchy, through the sampled poses, to a full retargeting run on a generated character.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "motion/demo/DemoMotion.h"
#include "motion/demo/DemoScan.h"
#include "motion/retarget/AssetLoaderExtended.h"
#include "motion/retarget/CharacterGenerator.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "motion/retarget/RuntimeRigImporter.h"
#include "tests/motion/demo/TempFolder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"
#include "tests/support/ScanLimbs.h"

namespace {

using quorrix::DemoMotion;
using quorrix::RigType;
using quorrix::SkeletonDescription;
using testing_support::StepFrames;

// EXPECT is used because the fatal ASSERT macros work only in functions returning void. On failure
// the test is marked failed and the caller carries on with an empty description.
SkeletonDescription Description(RigType rigType) {
    auto description = SkeletonDescription::Load(SkeletonDescription::FileFor(rigType));
    EXPECT_TRUE(description) << description.error();
    return description ? *description : SkeletonDescription{};
}

// The angle between two rotations is twice the arc cosine of their dot product: 0.7071 gives 45
// degrees, doubled to 90. The absolute value treats q and -q as equal. The cap at 1 matters
// because rounding can push the product just above it, where acos returns NaN.
float AngleDegrees(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// The animation and state pointers belong to the scan imported last, so another Import replaces
// them. They stay null until the first one succeeds.
class DemoScanImportTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto made = quorrix::EnsureDemoScan(data.path());
        ASSERT_TRUE(made) << made.error();
        files = *made;
    }

    // Returns null after recording a failure, so callers must check the result before they use the
    // scan, animation or state.
    engine::SceneObject* Import(const std::filesystem::path& file) {
        const engine::ModelImporterOptions options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
        engine::SceneObject* scan = testing_support::Expected(loader.LoadFromFile(file.string(), "", &options));
        EXPECT_NE(scan, nullptr);
        if (!scan) return nullptr;
        animation = scan->GetComponent<engine::Animation>();
        EXPECT_NE(animation, nullptr);
        if (!animation) return nullptr;
        state = animation->states().front();
        // At speed zero the time stays where a test puts it, even while engine frames are stepped.
        state->speed = 0.0f;
        return scan;
    }

    // Needs a successful Import first. Sample applies the pose at once, so the transforms can be
    // read without stepping a frame.
    void ShowAt(float seconds) {
        state->time = seconds;
        animation->Sample();
    }

    demo_test::TempFolder data;
    quorrix::DemoScanFiles files;
    quorrix::AssetLoaderExtended loader;
    engine::Animation* animation = nullptr;
    engine::AnimationState* state = nullptr;
};

TEST_F(DemoScanImportTest, EachScanCarriesItsGenerationsSkeletonAndOneLegacyClipOfTheMotionsLength) {
    for (const auto& [file, rigType] : {std::pair{files.gen3Scan, RigType::Gen3}, std::pair{files.gen2Scan, RigType::Gen2}}) {
        SCOPED_TRACE(file.string());
        engine::SceneObject* scan = Import(file);
        ASSERT_NE(scan, nullptr);
        const SkeletonDescription description = Description(rigType);
        for (const auto& node : description.nodes) {
            engine::Transform* found = scan->transform().FindDeep(node.name);
            ASSERT_NE(found, nullptr) << node.name;
            engine::Transform* parent = found->parent();
            ASSERT_NE(parent, nullptr);
            // A node with no parent in the description must hang directly under the scan's root,
            // and the others under the node they name.
            EXPECT_EQ(node.parent.empty() ? &scan->transform() : scan->transform().FindDeep(node.parent), parent)
                << node.name;
            // Finding every described node would not reveal extra ones. Comparing child counts
            // does: a node named as parent by three others must have exactly three children.
            EXPECT_EQ(found->childCount(), static_cast<std::size_t>(std::count_if(
                                               description.nodes.begin(), description.nodes.end(),
                                               [&](const auto& n) { return n.parent == node.name; })))
                << node.name;
        }
        EXPECT_EQ(animation->GetClipCount(), 1);
        EXPECT_TRUE(state->clip()->legacy);
        EXPECT_NEAR(state->length(), DemoMotion::kLengthSeconds, 1e-3f);
    }
}

TEST_F(DemoScanImportTest, TheClipReadsBackAsTheMotionWasMade) {
    // The flag must suit the generation, false for Gen3 and true for Gen2, or the motion made here
    // would not be the one in the file.
    for (const auto& [file, rigType, rootRelative] : {std::tuple{files.gen3Scan, RigType::Gen3, false},
                                                      std::tuple{files.gen2Scan, RigType::Gen2, true}}) {
        SCOPED_TRACE(file.string());
        engine::SceneObject* scan = Import(file);
        ASSERT_NE(scan, nullptr);
        const auto made = DemoMotion::Make(Description(rigType), rootRelative);
        ASSERT_TRUE(made) << made.error();
        const DemoMotion& motion = *made;
        const auto& nodes = motion.skeleton().nodes;
        // The largest errors over all nodes and sampled times are kept and judged once at the end,
        // so one bad joint at one moment is enough to fail.
        float worstAngle = 0.0f;
        float worstOffset = 0.0f;
        for (float seconds = 0.0f; seconds <= DemoMotion::kLengthSeconds; seconds += 0.7f) {
            ShowAt(seconds);
            const DemoMotion::Pose pose = motion.Sample(seconds);
            // The pose arrays run parallel to the skeleton's nodes, so index i means the same
            // joint in both.
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                const engine::Transform* node = scan->transform().FindDeep(nodes[i].name);
                worstAngle = std::max(worstAngle, AngleDegrees(node->localRotation(), pose.localRotations[i]));
                worstOffset = std::max(worstOffset, glm::length(node->localPosition() - pose.localPositions[i]));
                // The tolerance grows with the scale: a scale of 1 may be off by 0.001, a scale of
                // 100 by 0.1.
                EXPECT_NEAR(node->localScale().x, nodes[i].scale.x, 1e-3f * nodes[i].scale.x) << nodes[i].name;
            }
        }
        EXPECT_LT(worstAngle, 0.5f);
        EXPECT_LT(worstOffset, 1e-4f);
    }
}

TEST_F(DemoScanImportTest, ArmsAndLegsTurnVisiblyAndTheFeetStayOnTheFloor) {
    engine::SceneObject* scan = Import(files.gen3Scan);
    ASSERT_NE(scan, nullptr);
    const char* limbs[] = {"LeftArm", "LeftForeArm", "RightArm", "RightForeArm",
                           "LeftUpLeg", "LeftLeg", "RightUpLeg", "RightLeg"};
    std::vector<glm::quat> start;
    ShowAt(0.0f);
    for (const char* limb : limbs) start.push_back(scan->transform().FindDeep(limb)->localRotation());
    // The hips' height above the toes at the start serves as the unit of length, so the floor
    // limit below holds whatever units the import yields.
    const float hipsHeight = scan->transform().FindDeep("Hips")->position().y -
                             scan->transform().FindDeep("LeftToeBase")->position().y;
    std::vector<float> turned(std::size(limbs), 0.0f);
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame <= DemoMotion::kFrameCount; frame += 3) {
        ShowAt(static_cast<float>(frame) / DemoMotion::kFrameRate);
        for (std::size_t i = 0; i < std::size(limbs); ++i)
            turned[i] = std::max(turned[i], AngleDegrees(scan->transform().FindDeep(limbs[i])->localRotation(), start[i]));
        // The lowest of the four foot joints stands for floor contact in this frame. One foot may
        // lift freely while the other stays down.
        float floor = 1e9f;
        for (const char* foot : {"LeftFoot", "LeftToeBase", "RightFoot", "RightToeBase"})
            floor = std::min(floor, scan->transform().FindDeep(foot)->position().y);
        lowest = std::min(lowest, floor);
        highest = std::max(highest, floor);
    }
    // Each limb has to get more than 20 degrees from its starting rotation at some time, not on
    // average.
    for (std::size_t i = 0; i < std::size(limbs); ++i) EXPECT_GT(turned[i], 20.0f) << limbs[i];
    // The contact height may vary over the clip by 2 percent of the hips' height: with hips 1.0
    // above the toes, by less than 0.02.
    EXPECT_LT(highest - lowest, 0.02f * hipsHeight);
}


TEST_F(DemoScanImportTest, TheGen3ScanDrivesACharacterLikeARealScan) {
    engine::SceneObject* floor = engine::SceneObject::Create("Floor");
    // A box 1 unit high placed at y = -0.5 has its top face at y = 0, the level the character
    // stands on.
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->size = {1000.0f, 1.0f, 1000.0f};
    auto* retargeter = engine::SceneObject::Create("Retargeting")->AddComponent<quorrix::LiveHumanoidReTargetingMultipleTargets>();
    retargeter->sourceLegacyHumanoid = *quorrix::HumanoidRigBuilder::Build("SourceLegacy", Description(RigType::Legacy));
    retargeter->sourceGen2Humanoid = *quorrix::HumanoidRigBuilder::Build("SourceGen2", Description(RigType::Gen2));
    retargeter->sourceGen3Humanoid = *quorrix::HumanoidRigBuilder::Build("SourceGen3", Description(RigType::Gen3));

    engine::SceneObject* scan = Import(files.gen3Scan);
    ASSERT_NE(scan, nullptr);
    scan->transform().SetLocalScale(glm::vec3(1.0f));
    scan->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    quorrix::CharacterParameters parameters;
    parameters.name = "Character";
    engine::SceneObject* character = quorrix::CharacterGenerator::Build(parameters);
    retargeter->SetAnimationSource(*scan, RigType::Gen3);
    retargeter->SetTargetCharacters({character});
    StepFrames(1);

    float worst = 0.0f;
    // The time is set and a whole frame is stepped, instead of calling ShowAt, because the
    // retargeter has to run as well before the character can be compared.
    for (float seconds : {0.4f, 1.3f, 4.0f, 4.6f, 6.0f, 6.9f}) {
        state->time = seconds;
        StepFrames(1);
        for (const testing_support::ScanLimb& limb : testing_support::ArmsAndLegs()) {
            const glm::vec3 source = testing_support::LimbDirection(scan->transform(), limb.scanFrom, limb.scanTo);
            const glm::vec3 target =
                testing_support::LimbDirection(character->transform(), limb.characterFrom, limb.characterTo);
            // The qualified name picks the helper that compares two directions, not this file's
            // own function for two rotations.
            const float angle = testing_support::AngleDegrees(source, target);
            worst = std::max(worst, angle);
            EXPECT_LT(angle, 5.0f) << limb.characterFrom << " at " << seconds << " s";
        }
    }
    std::fprintf(stderr, "worst limb direction difference %.2f degrees\n", worst);
}

}  // namespace
