/*
 * Gives the recording tests a scene whose output can be checked with ffprobe and ffmpeg. The
 * display and two generated videos are made once per suite, while the scene, the output folder and
 * the share log are new for each test. Environment variables point the code under test at that
 * folder and log, and Shares and MP4Count read the results back from disk. StepUntil ties it
 * together by turning the cube and advancing the engine until a condition on those results holds.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/PrimitiveObject.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/VideoPlayerComponent.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"
#include "tests/viewer/share/RecordingProbe.h"

namespace share_test {

using engine::SceneObject;
using testing_support::StepFrames;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// At 30 frames per second these are 60 and 18 frames.
constexpr double kVideoSeconds = 2.0;
constexpr double kShortVideoSeconds = 0.6;

// A real recording: a headless display, a moving cube, a video with sound, a camera to record with and the
// recorder of what was shared.
class RecordingTest : public testing_support::EngineTest {
protected:
    // Runs once for each suite built on this fixture. The video folder outlives the suites, so a
    // later suite writes the same two files again, which ffmpeg's -y permits.
    static void SetUpTestSuite() {
        engine::DisplayOptions options;
        options.width = kScreenWidth;
        options.height = kScreenHeight;
        options.headless = true;
        // The raw pointer takes over ownership here, and TearDownTestSuite deletes it.
        display_ = engine::Display::Open(options).release();
        ASSERT_TRUE(MakeVideo(VideoPath(), kVideoSeconds));
        ASSERT_TRUE(MakeVideo(ShortVideoPath(), kShortVideoSeconds));
    }
    // The test pattern moves and the tone gives an audio stream, so the source has both a changing
    // picture and sound. The result is false when ffmpeg fails, which stops the suite's set-up.
    static bool MakeVideo(const std::filesystem::path& path, double length) {
        bool ok = false;
        const std::string seconds = std::to_string(length);
        engine::test::RunProgram("ffmpeg -y -loglevel error -f lavfi -i testsrc2=size=320x240:rate=30:duration=" + seconds +
                                     " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + seconds +
                                     " -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest " + engine::test::Quoted(path.string()),
                                 ok);
        return ok;
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    static std::filesystem::path VideoPath() { return videoFolder_.path() / "scan.mp4"; }
    static std::filesystem::path ShortVideoPath() { return videoFolder_.path() / "short.mp4"; }

    void SetUp() override {
        // Both variables are set before the engine comes up, and TearDown removes them after it
        // has gone down, so they hold for the engine's whole life in a test.
        setenv("QUORRIX_SHARE_RECORD_FILE", SharedFile().c_str(), 1);
        setenv("QUORRIX_SHARE_RECORDING_FOLDER", (folder_.path() / "out").c_str(), 1);
        EngineTest::SetUp();
        runtime().SetDisplay(display_);
        SceneObject* cameraObject = SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0.0f, 0.0f, -4.0f});
        mainCamera_ = cameraObject->AddComponent<engine::Camera>();
        cube_ = &engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "Cube", glm::vec4(1.0f, 0.2f, 0.2f, 1.0f));
        video_ = SceneObject::Create("Video")->AddComponent<engine::VideoPlayerComponent>();
        video_->player().SetUrl(VideoPath().string());
        video_->player().Prepare();
        SceneObject* recordingObject = SceneObject::Create("RecordingMainCamera");
        recordingCamera_ = recordingObject->AddComponent<engine::Camera>();
        // The recording camera starts disabled, so a test that finds it enabled knows that a
        // recorder switched it on.
        recordingCamera_->SetEnabled(false);
    }
    void TearDown() override {
        EngineTest::TearDown();
        unsetenv("QUORRIX_SHARE_RECORD_FILE");
        unsetenv("QUORRIX_SHARE_RECORDING_FOLDER");
    }

    std::string SharedFile() const { return (folder_.path() / "shared.jsonl").string(); }
    // Reads the log from the start on each call, one JSON object to a line. Before the first share
    // there is no file to open and the result is empty.
    std::vector<nlohmann::json> Shares() const {
        std::vector<nlohmann::json> shares;
        std::ifstream in(SharedFile());
        for (std::string line; std::getline(in, line);) shares.push_back(nlohmann::json::parse(line));
        return shares;
    }
    // Steps frames (the cube turning) until `done` or a generous number of frames.
    template <class Condition>
    bool StepUntil(Condition done, int frames = 2000) {
        // The condition is checked before each step, so nothing is stepped when it already holds.
        // The default of 2000 frames is about 67 seconds of engine time, enough for a ten-second
        // recording.
        for (int i = 0; i < frames && !done(); ++i) {
            // Three degrees a frame keep the picture changing, which the comparison of first and
            // last frame depends on. The angle starts from zero again with each call.
            cube_->transform().SetEulerAngles({0.0f, static_cast<float>(i) * 3.0f, 10.0f});
            StepFrames(1, 1.0 / 30.0);
        }
        // Asked once more so that a condition met by the very last step still counts.
        return done();
    }
    int MP4Count() const {
        int count = 0;
        // With an error code a missing folder yields an empty range instead of an exception, so
        // the count is 0 before anything was recorded.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "out", ignored))
            count += entry.path().extension() == ".mp4";
        return count;
    }

    static inline engine::Display* display_ = nullptr;
    static inline testing_support::TempFolder videoFolder_;
    // Not static, unlike the video folder: each test gets its own, so files and shares of one test
    // are not counted in another.
    testing_support::TempFolder folder_;
    engine::Camera* mainCamera_ = nullptr;
    engine::Camera* recordingCamera_ = nullptr;
    SceneObject* cube_ = nullptr;
    engine::VideoPlayerComponent* video_ = nullptr;
};

}  // namespace share_test
