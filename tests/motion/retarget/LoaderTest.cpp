/*
 * Loads motion-capture skeletons directly, in the background and through the importer component
 * that hands them to a retargeter. Background work needs both frames and real time, so those tests
 * step and sleep until a condition holds, then check the outcome. The direct tests examine the
 * returned root to see how the import options shaped its animation component.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/anim/Animation.h"
#include "motion/retarget/AssetLoaderExtended.h"
#include "motion/retarget/RuntimeRigImporter.h"
#include "tests/motion/retarget/RetargetScene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"

namespace {

using testing_support::StepFrames;

const std::string kScan = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx";

// Background imports finish on a worker thread in real time: step frames until done (at most about 20 s).
void StepUntil(const std::function<bool()>& done) {
    // The condition is tested before each frame, so one that already holds costs nothing. Running
    // out of frames is not reported, so callers must check the outcome themselves.
    for (int frame = 0; frame < 4000 && !done(); ++frame) {
        StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class LoaderTest : public testing_support::EngineTest {};

TEST_F(LoaderTest, AutoPlayOffKeepsTheLegacyClipStill) {
    struct Case {
        bool legacy;
        bool autoPlay;
        bool playsAutomatically;
    };
    // Both cases import legacy clips and differ in autoPlay alone, so a difference in playback can
    // come from nothing else.
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}}) {
        quorrix::AssetLoaderExtended loader;
        engine::ModelImporterOptions options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
        options.useLegacyAnimations = c.legacy;
        options.autoPlayAnimations = c.autoPlay;
        engine::SceneObject* root = testing_support::Expected(loader.LoadFromFile(kScan, "", &options));
        ASSERT_NE(root, nullptr);
        auto* animation = root->GetComponent<engine::Animation>();
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->playAutomatically, c.playsAutomatically);
        // The flag can be read right after loading, but whether the clip really started shows once
        // a frame has run.
        StepFrames(1);
        EXPECT_EQ(animation->isPlaying(), c.playsAutomatically);
    }
}

TEST_F(LoaderTest, WithoutOptionsTheImporterDefaultsHold) {
    quorrix::AssetLoaderExtended loader;
    engine::SceneObject* root = testing_support::Expected(loader.LoadFromFile(kScan, "", nullptr));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<engine::Animation>(), nullptr);  // animator clips by default
}

TEST_F(LoaderTest, BackgroundLoadWithoutCallbackStillBuilds) {
    quorrix::AssetLoaderExtended loader;
    const auto options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
    // The task works while the test waits, and `options` stays in scope until the end, so the
    // pointer passed here remains valid.
    auto task = loader.LoadFromFileAsync(kScan, "", &options, nullptr, nullptr);
    StepUntil([&] { return task->isDone; });
    ASSERT_TRUE(task->isDone);
    EXPECT_TRUE(task->result.error().empty()) << task->result.error();
    ASSERT_TRUE(task->result);
    // The root is named after the file, 49_08_cmu, while its first child keeps the name 49_08 from
    // inside the scan.
    EXPECT_EQ((*task->result)->transform().GetChild(0)->sceneObject().name(), "49_08");
}

class RigImporterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = std::make_unique<retarget_test::RetargetScene>();
    }
    quorrix::RuntimeRigImporter* AddImporter(const std::string& path) {
        auto* importer = scene->retargeterObject->AddComponent<quorrix::RuntimeRigImporter>();
        // Path and type are set after the component exists but before a frame is stepped, and the
        // importer still has to pick them up.
        importer->rigPath = path;
        importer->rigType = quorrix::RigType::Gen3;
        return importer;
    }
    std::unique_ptr<retarget_test::RetargetScene> scene;
};

TEST_F(RigImporterTest, LoadsTheSkeletonAndMakesItTheSource) {
    AddImporter(kScan);
    // Waits for the effect on the retargeter, since the importer's progress is not visible here.
    StepUntil([&] { return scene->retargeter->sourceGenericCharacterObject() != nullptr; });
    engine::SceneObject* source = scene->retargeter->sourceGenericCharacterObject();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->name(), "49_08_cmu");
    EXPECT_EQ(scene->retargeter->rigType, quorrix::RigType::Gen3);
    EXPECT_TRUE(scene->retargeter->isInitialized());
}

TEST_F(RigImporterTest, EmptyPathLoadsNothing) {
    AddImporter("");
    // No event marks an import that does not happen, so a few frames pass and the retargeter must
    // still be uninitialised.
    StepFrames(5);
    EXPECT_EQ(scene->retargeter->sourceGenericCharacterObject(), nullptr);
    EXPECT_FALSE(scene->retargeter->isInitialized());
}

TEST_F(RigImporterTest, FailedImportLeavesTheRetargeterUntouched) {
    AddImporter("rigs/no-such-skeleton.fbx");
    // A failed import sets no source, so the log message is what ends the wait. It gives the file
    // name without its folder.
    StepUntil([&] { return Logged("could not be imported"); });
    EXPECT_TRUE(Logged("The skeleton file no-such-skeleton.fbx could not be imported"));
    EXPECT_EQ(scene->retargeter->sourceGenericCharacterObject(), nullptr);
    EXPECT_FALSE(scene->retargeter->isInitialized());
}

}  // namespace
