/*
 * Builds the reference hand rig from its default data and from a faulty file. The first test
 * compares every pose with the rig's own finger list, position by position; the second makes sure
 * that a failed build reports the cause and leaves no objects in the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/ReferenceHandRig.h"
#include "tests/support/EngineTest.h"

namespace {

class ReferenceHandRigTest : public testing_support::EngineTest {};

TEST_F(ReferenceHandRigTest, EveryPoseHasOneNodePerFingerInTheRigsOrder) {
    auto rig = quorrix::ReferenceHandRig::Build(nullptr, quorrix::ReferenceHandRig::DefaultFile());
    ASSERT_TRUE(rig);
    ASSERT_FALSE(rig->transformMapItemsHands.empty());
    bool hasDefault = false;
    for (const auto& pose : rig->bodyPartsOverridePoses) {
        hasDefault |= pose.idName == "handPose_elegantAlmostOpen";
        // Checked first because the loop uses one index for both lists; a longer pose would read
        // past the rig's end.
        ASSERT_EQ(pose.transformMapItems.size(), rig->transformMapItemsHands.size()) << pose.idName;
        for (std::size_t i = 0; i < pose.transformMapItems.size(); ++i) {
            ASSERT_TRUE(pose.transformMapItems[i].referenceTransform);
            // Poses and rig are paired by index, so the same finger must stand at the same place
            // in both.
            EXPECT_EQ(pose.transformMapItems[i].referenceTransform->sceneObject().name(),
                      rig->transformMapItemsHands[i].referenceTransform->sceneObject().name());
        }
    }
    EXPECT_TRUE(hasDefault);
}

TEST_F(ReferenceHandRigTest, BadDataBuildsNothing) {
    const auto file = std::filesystem::path(QUORRIX_BINARY_DIR) / "retarget-test-hand.json";
    // The pose gives no bend for LThumb, the one finger listed, so the error has to name it. The
    // stream closes with this statement, before Build reads the file.
    std::ofstream(file) << R"({"fingers":[{"name":"LThumb","position":[0,0,0],"rotation":[1,0,0,0]}],
                              "poses":[{"idName":"p","bends":{}}]})";
    // Counted before the build, so objects left over from a failed attempt would show as a
    // difference.
    const std::size_t objects = engine::Lifecycle::Objects().size();
    const auto rig = quorrix::ReferenceHandRig::Build(nullptr, file);
    EXPECT_FALSE(rig);
    EXPECT_NE(rig.error().find("LThumb"), std::string::npos) << rig.error();
    EXPECT_EQ(engine::Lifecycle::Objects().size(), objects);
}

}  // namespace
