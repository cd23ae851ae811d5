/*
 * Gives the capture tests a known screen and scene, a synthetic camera, and ways to wait for and
 * inspect recorded video. StepUntil() bridges simulated frames and work on other threads, while
 * RecordingsOnDisk() and RemoveRecordings() look after the files in the cache folder. Probe() and
 * DistinctFrames() then read a file through ffprobe and ffmpeg, which must be installed where the
 * tests run.
 */
#pragma once

#include "capture/ActiveWebCam.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/storage/AppFolders.h"
#include "scenes/parts/InterfaceLayer.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

namespace capture_test {

// A screen of a set size with the interface layer (its modal panels show the capture's messages).
class CaptureTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Reset();
        engine::Screen::Reset();
        // Set before the scene is loaded, so the interface layer does not start from another
        // test's screen size.
        engine::Screen::SetSize(640, 360);
        // The scene has to be registered before LoadScene() can find it by name.
        engine::SceneRegistry::SetBuildOrder({{"capture", [](engine::Scene& scene) { quorrix::BuildInterfaceLayer(scene); }}});
        engine::SceneManager::LoadScene("capture");
    }
    void TearDown() override {
        // RawData is static and outlives the test; left filled, it would break a later test that
        // expects it empty.
        quorrix::ActiveWebCam::RawData = {};
        engine::Screen::Reset();
        engine::Input::Reset();
        EngineTest::TearDown();
    }

    // Built by hand and not taken from the device list, so it does not depend on the cameras of
    // the machine.
    static engine::CameraDevice PatternCamera() {
        engine::CameraDevice device;
        device.name = "Synthetic Camera";
        device.kind = engine::CameraKind::Pattern;
        return device;
    }

    // The recorder's files in the cache folder, finished or still being written.
    static std::size_t RecordingsOnDisk() {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(engine::AppFolders::TemporaryCache())) {
            if (entry.path().filename().string().find("recording_") != std::string::npos) ++count;
        }
        return count;
    }

    static void RemoveRecordings() {
        for (const auto& entry : std::filesystem::directory_iterator(engine::AppFolders::TemporaryCache())) {
            // The same name test as in RecordingsOnDisk(), so both agree on what a recording is.
            if (entry.path().filename().string().find("recording_") != std::string::npos)
                std::filesystem::remove(entry.path());
        }
    }

    // Steps frames until `done` holds, giving the encoder's thread time between them; false if it never does.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            // Checked before stepping, so a condition that already holds costs no frame.
            if (done()) return true;
            testing_support::StepFrames(1, 1.0 / 30.0);
            // Each pass advances 1/30 s of simulated time but sleeps 2 ms of real time. The
            // default 3000 passes are 100 simulated seconds and at least 6 real ones.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The last step may have met the condition after the loop's final check.
        return done();
    }
};

inline nlohmann::json Probe(const std::string& path) {
    bool ok = false;
    const std::string out = engine::test::RunProgram(
        "ffprobe -v error -count_frames -of json -show_streams -show_format " + engine::test::Quoted(path), ok);
    EXPECT_TRUE(ok) << "ffprobe failed on " << path;
    // Parsing without exceptions: unreadable output gives a discarded value, and the failure above
    // is reported instead of a throw.
    return nlohmann::json::parse(out, nullptr, false);
}

// How many different pictures the file's frames show.
inline std::size_t DistinctFrames(const std::string& path) {
    bool ok = false;
    const std::string out =
        engine::test::RunProgram("ffmpeg -v error -i " + engine::test::Quoted(path) + " -f framemd5 -", ok);
    EXPECT_TRUE(ok) << "ffmpeg could not decode " << path;
    std::set<std::string> hashes;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Lines starting with # are headers. In the others the hash is the last comma-separated
        // column, so equal pictures collapse to one entry in the set: three frames with hashes a,
        // a, b count as 2.
        if (!line.empty() && line[0] != '#') hashes.insert(line.substr(line.rfind(',') + 1));
        // Needed for a last line without a newline: npos + 1 wraps to 0 and the loop would start
        // over.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return hashes.size();
}

}  // namespace capture_test
