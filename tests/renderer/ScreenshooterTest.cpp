#include "renderer/Screenshooter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::Screenshooter;

class ScreenshooterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "shots-XXXXXX").string();
        data_ = mkdtemp(pattern.data());
        engine::SceneRegistry::Add("shots", [this](engine::Scene&) {
            shooter_ = engine::SceneObject::Create("SceneController")->AddComponent<Screenshooter>();
            shooter_->dataFolder = data_;
            shooter_->sceneId = "283974";
        });
        engine::SceneManager::LoadScene("shots");
        testing_support::StepFrames(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(data_);
    }

    std::filesystem::path Images() const { return data_ / "Data" / "283974" / "images"; }

    std::filesystem::path data_;
    Screenshooter* shooter_ = nullptr;
};

TEST_F(ScreenshooterTest, CountsTheSceneSpringBonesWhenFirstActive) {
    EXPECT_TRUE(Logged("all dynbamic bones: 0"));
    Screenshooter* counting = nullptr;
    engine::SceneRegistry::Add("springs", [&](engine::Scene&) {
        for (const char* name : {"Hair", "Scarf"}) engine::SceneObject::Create(name)->AddComponent<quorrix::DynamicBoneExt>();
        counting = engine::SceneObject::Create("SceneController")->AddComponent<Screenshooter>();
        counting->dataFolder = data_;
    });
    engine::SceneManager::LoadScene("springs");
    testing_support::StepFrames(2);
    ASSERT_NE(counting, nullptr);
    EXPECT_EQ(counting->allDynamicBones.size(), 2u);
    EXPECT_TRUE(Logged("all dynbamic bones: 2"));
}

TEST_F(ScreenshooterTest, NamesFollowTheSceneCameraModelAndCounter) {
    ASSERT_NE(shooter_, nullptr);
    struct Case {
        Screenshooter::Format format;
        int counter;
        const char* name;
    };
    for (const Case& c : {Case{Screenshooter::Format::JPG, 0, "Cam-0-M-0x0-000.jpg"},
                          Case{Screenshooter::Format::JPG, 1, "Cam-0-M-0x0-001.jpg"},
                          Case{Screenshooter::Format::PNG, 0, "Cam-0-M-0x0-000.png"},
                          Case{Screenshooter::Format::PNG, 999, "Cam-0-M-0x0-999.png"},
                          Case{Screenshooter::Format::PPM, 1000, "Cam-0-M-0x0-1000.ppm"},
                          Case{Screenshooter::Format::RAW, 12345, "Cam-0-M-0x0-12345.raw"}}) {
        shooter_->format = c.format;
        EXPECT_EQ(shooter_->uniqueFilename(0, 0, "M", 0, 0, c.counter), (Images() / c.name).string());
    }
    EXPECT_TRUE(std::filesystem::is_directory(Images()));
    EXPECT_EQ(shooter_->folder, Images().string());
    EXPECT_EQ(shooter_->counter, 6);
}

TEST_F(ScreenshooterTest, OutsideTextCannotLeaveTheImageFolder) {
    shooter_->sceneId = "../../etc";
    const std::filesystem::path name = shooter_->uniqueFilename(0, 0, "../x y", 2, 0, 7);
    EXPECT_EQ(name.parent_path().parent_path().parent_path(), data_ / "Data");
    EXPECT_EQ(name.filename(), "Cam-2-_._x_y-0x0-007.jpg");
}

TEST_F(ScreenshooterTest, ImagesOfAnEarlierRunAreRemovedWhenTheFolderIsFirstUsed) {
    std::filesystem::create_directories(Images());
    std::ofstream(Images() / "Cam-0-Old-0x0-150.jpg") << "stale";
    std::ofstream(Images() / "notes.txt") << "kept";
    shooter_->uniqueFilename(0, 0, "M", 0, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(Images() / "Cam-0-Old-0x0-150.jpg"));
    EXPECT_TRUE(std::filesystem::exists(Images() / "notes.txt"));
    // Within a run the folder is kept as it is.
    std::ofstream(Images() / "Cam-0-M-0x0-000.jpg") << "this run";
    shooter_->uniqueFilename(0, 0, "M", 0, 0, 1);
    EXPECT_TRUE(std::filesystem::exists(Images() / "Cam-0-M-0x0-000.jpg"));
}

TEST_F(ScreenshooterTest, CaptureWithoutAScreenReportsAFailure) {
    std::string failure;
    shooter_->captureFailed.Subscribe([&](const std::string& message) { failure = message; });
    shooter_->capture("M", 0, 0, 0);
    EXPECT_TRUE(Logged("capturing: "));
    testing_support::StepFrames(1);
    EXPECT_NE(failure.find("Cam-0-M-0x0-000.jpg"), std::string::npos) << failure;
}

}  // namespace
