/*
 * Checks the skeleton descriptions from loading to finished rig. The description of each rig type
 * has to yield a valid human avatar, and the Gen3 one has to match an imported scan node by node.
 * Faulty files are written to a folder in the build tree and loaded again, to confirm that errors
 * come back as a result with a readable reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/anim/Animator.h"
#include "motion/retarget/AssetLoaderExtended.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/RuntimeRigImporter.h"
#include "tests/motion/retarget/RetargetScene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"

namespace {

using quorrix::RigType;
using quorrix::SkeletonDescription;

class SkeletonDescriptionTest : public testing_support::EngineTest {};

// Same names and child counts, node by node, in child order.
void ExpectSameShape(const engine::Transform& expected, const engine::Transform& actual) {
    // A fatal check leaves only the current call. That is enough to keep GetChild within range for
    // this node, while the callers go on with the node's siblings. The names of the two starting
    // nodes are not compared, so the roots may be called differently.
    ASSERT_EQ(expected.childCount(), actual.childCount()) << expected.sceneObject().name();
    for (std::size_t i = 0; i < expected.childCount(); ++i) {
        EXPECT_EQ(expected.GetChild(i)->sceneObject().name(), actual.GetChild(i)->sceneObject().name());
        ExpectSameShape(*expected.GetChild(i), *actual.GetChild(i));
    }
}

TEST_F(SkeletonDescriptionTest, EveryGenerationMakesAValidHumanoid) {
    for (RigType rigType : {RigType::Legacy, RigType::Gen2, RigType::Gen3}) {
        SkeletonDescription description = retarget_test::RetargetScene::Description(rigType);
        EXPECT_EQ(description.rigType, rigType);
        engine::SceneObject* humanoid = *quorrix::HumanoidRigBuilder::Build("Source", description);
        const auto& avatar = humanoid->GetComponent<engine::Animator>()->avatar;
        ASSERT_TRUE(avatar);
        EXPECT_TRUE(avatar->isHuman());
        EXPECT_GT(avatar->humanScale(), 0.5f);
    }
}

// The scan is imported with the skeleton options of the runtime importer, so the comparison is
// with the hierarchy that those options produce. A node added, renamed or reordered in the
// description makes this test fail.
TEST_F(SkeletonDescriptionTest, Gen3MatchesTheCmuScanSkeleton) {
    quorrix::AssetLoaderExtended loader;
    const auto options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
    engine::SceneObject* scan = testing_support::Expected(
        loader.LoadFromFile(std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/01_01_cmu.fbx", "", &options));
    ASSERT_NE(scan, nullptr);
    engine::SceneObject* humanoid =
        *quorrix::HumanoidRigBuilder::Build("Source", retarget_test::RetargetScene::Description(RigType::Gen3));
    ExpectSameShape(scan->transform(), humanoid->transform());
    // The rest placement is the scan's own, so the hips stand at the same height.
    EXPECT_NEAR(humanoid->transform().FindDeep("Hips")->position().y, scan->transform().FindDeep("Hips")->position().y,
                1e-3f);
}

TEST_F(SkeletonDescriptionTest, BadFilesAreRefusedWithTheReason) {
    const auto folder = std::filesystem::path(QUORRIX_BINARY_DIR) / "retarget-test-skeletons";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    // Each entry pairs a faulty text with a part of the expected message. In order.json, for
    // example, B names A as its parent although A is listed after it.
    const Case cases[] = {
        {"garbage.json", "{ not json", "is not a JSON object"},
        {"order.json", R"({"rigType":"Gen2","nodes":[{"name":"B","parent":"A"},{"name":"A"}],"humanBones":{}})",
         "comes before its parent"},
        {"bone.json", R"({"rigType":"Gen2","nodes":[{"name":"A"}],"humanBones":{"Hips":"Z"}})", "missing node Z"},
        {"type.json", R"({"rigType":"Gen9","nodes":[],"humanBones":{}})", "unknown rigType"},
    };
    for (const Case& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(folder / c.name) << c.text;
        const auto loaded = SkeletonDescription::Load(folder / c.name);
        EXPECT_FALSE(loaded);
        EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << loaded.error();
    }
    const auto absent = SkeletonDescription::Load(folder / "absent.json");
    EXPECT_FALSE(absent);
    EXPECT_NE(absent.error().find("cannot be read"), std::string::npos);
}

}  // namespace
