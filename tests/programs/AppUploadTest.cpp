#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/video/ProgramRun.h"
#include "tests/engine/video/UnconvertibleClip.h"
#include "tests/programs/AppWindowTest.h"

namespace {

namespace fs = std::filesystem;
namespace layout = quorrix::app_layout;
using AppUploadTest = program_test::AppWindowTest;
using Injection = testing_support::FakeService::Injection;
using program_test::Content;
using quorrix::MenuScreens;

constexpr const char* kStorePath = "/api/store/S3";

class NewScanWindowTest : public AppUploadTest {
protected:
    void TearDown() override {
        service_->ClearInjections();
        AppUploadTest::TearDown();
    }

    // The rectangle's pixels changed within a few tries: something plays there.
    bool Moves(layout::UiRect rect) const {
        for (int tries = 0; tries < 10; ++tries) {
            const std::vector<std::uint8_t> first = Pixels(rect);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (!first.empty() && first != Pixels(rect)) return true;
        }
        return false;
    }

    bool WaitLong(const std::string& text) const {
        for (int tries = 0; tries < 4; ++tries)
            if (app_->WaitForLog(text)) return true;
        return false;
    }

    void OpenNewScanPage() {
        LogIn();
        if (HasFatalFailure()) return;
        ClickTab(MenuScreens::NewScan);
        ASSERT_TRUE(WaitForPage(MenuScreens::NewScan));
    }

    // A video that ffmpeg makes from `sources`.
    fs::path MakeVideo(const std::string& sources) {
        const fs::path video = folder_.path() / "video.mp4";
        bool ok = false;
        const std::string made = engine::test::RunProgram(
            "ffmpeg -v error " + sources + " -c:v libx264 -pix_fmt yuv420p " + engine::test::Quoted(video.string()), ok);
        EXPECT_TRUE(ok) << made;
        return video;
    }

    // The app given `video` through the setting `variable`, on the new-scan page.
    void OpenNewScanPageWith(const std::string& variable, const fs::path& video, std::vector<std::string> args = {}) {
        environment_.push_back(variable + "=" + video.string());
        Start(std::move(args));
        if (HasFatalFailure()) return;
        OpenNewScanPage();
    }

    // The app given a video that ffmpeg makes from `sources` through the setting `variable`, on the new-scan page.
    void OpenNewScanPageWithVideo(const std::string& variable, const std::string& sources) {
        const fs::path video = MakeVideo(sources);
        if (HasFailure()) return;
        OpenNewScanPageWith(variable, video);
    }

    // Rows of the camera drop-down's open list (-1: the drop-down itself).
    static layout::UiRect CameraRow(int index, float x, float width) {
        const layout::UiRect box = layout::cameraDropdown;
        return {x, box.y + box.height * static_cast<float>(index + 1), width, box.height};
    }

    // Opens the camera list and picks the camera of `row`; the page's camera restarts on it. The drop-down
    // stays shown after a choice, until the button is pressed again.
    void ChooseCamera(int row) {
        const layout::UiRect box = layout::cameraDropdown;
        Click(layout::cameraChoiceButton);
        ASSERT_TRUE(WaitUntilShown(CameraRow(-1, box.x + box.width - 40, 40), layout::fieldColour))
            << "the button showed no drop-down";
        Click(box);
        ASSERT_TRUE(WaitUntilShown(CameraRow(row, box.x + box.width - 40, 40), glm::vec4(1.0f)))
            << "the list does not show that camera";
        Click(CameraRow(row, box.x, box.width));
        ASSERT_TRUE(app_->WaitForLog("Active web cam: ")) << "the choice did not restart the camera";
    }

    // A landscape window, where the camera records, on the new-scan page with the camera running.
    void OpenCameraInLandscape() {
        Start({"--deploy-target", "VisualizerStandaloneDesktopApp"});
        if (HasFatalFailure()) return;
        OpenNewScanPage();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->WaitForLog("Active web cam: "));
    }
};

// Record, preview, gallery, upload, new scan: every step by a click in the window. The first upload is cut by
// the store half-way; the failure screen says so, the recording stays, and trying again goes through.
TEST_F(NewScanWindowTest, ARecordingIsPreviewedSavedToTheGalleryAndUploadedAsANewScan) {
    environment_.push_back("QUORRIX_FILESTORE_HOST=127.0.0.1:" + std::to_string(service_->Port()));
    environment_.push_back("QUORRIX_FILESTORE_KEY_PRODUCTION=FakeFileStoreKey000001");
    OpenCameraInLandscape();
    if (HasFatalFailure()) return;
    Click(layout::PageButton(3));
    ASSERT_TRUE(WaitLong("Recording saved: ")) << "the recording never ended";
    const fs::path clip = app_->matched.substr(app_->matched.find("saved: ") + 7);
    ASSERT_TRUE(fs::exists(clip)) << clip;

    // The preview plays the recording over the page.
    ASSERT_TRUE(WaitUntilShown(layout::newScanOverlay, layout::previewColour)) << "no preview showed";
    EXPECT_TRUE(Moves(layout::previewVideo)) << "the preview does not play";
    // The fresh recording is in the gallery's album under its own name, byte for byte.
    ASSERT_TRUE(app_->WaitForLog("Video saved to the gallery"));
    const fs::path saved = folder_.path() / "Videos" / "QUORRIX" / clip.filename();
    ASSERT_TRUE(fs::exists(saved)) << saved;
    EXPECT_EQ(Content(saved), Content(clip));

    // Confirm: the upload page. Private, then upload, which the store cuts.
    service_->Inject(kStorePath, Injection::Cut(), 2);
    Click(layout::overlayButton);
    ASSERT_TRUE(WaitUntilShown(layout::uploadStateStrip, layout::uploadScreenColour)) << "no upload page";
    Click(layout::privateToggle);
    Click(layout::overlayButton);
    ASSERT_TRUE(WaitUntilShown(layout::uploadStateStrip, layout::uploadFailureColour)) << "no failure screen";
    ASSERT_TRUE(app_->WaitForLog("Upload failed: The upload did not go through"));
    EXPECT_TRUE(fs::exists(clip));
    EXPECT_GE(service_->ReceivedAt(kStorePath).size(), 1u);
    EXPECT_TRUE(service_->ReceivedAt("/wp-json/qrxapi/v1/createscene").empty());

    // Try again: the same video, now stored whole and announced.
    service_->ClearInjections();
    service_->ClearReceived();
    Click(layout::overlayButton);
    ASSERT_TRUE(WaitUntilShown(layout::uploadStateStrip, layout::uploadScreenColour)) << "no way back to upload";
    Click(layout::overlayButton);
    ASSERT_TRUE(WaitUntilShown(layout::uploadStateStrip, layout::uploadSuccessColour)) << "no success screen";
    const auto uploads = service_->ReceivedAt(kStorePath);
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].files.size(), 1u);
    EXPECT_EQ(uploads[0].files[0].fileName, clip.filename().string());
    EXPECT_EQ(uploads[0].files[0].contentType, "video/mp4");
    const auto posts = service_->ReceivedAt("/wp-json/qrxapi/v1/createscene");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Field("public"), "False");
    const nlohmann::ordered_json record = nlohmann::ordered_json::parse(posts[0].Field("fs"), nullptr, false);
    std::vector<std::string> keys;
    for (const auto& item : record.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"filename", "handle", "key", "mimetype", "size", "url"}));
    const std::string handle = record.value("handle", "");
    EXPECT_EQ(service_->StoredFile("/files/" + handle), Content(clip)) << "the store does not hold the recording";
    EXPECT_EQ(record.value("size", ""), std::to_string(fs::file_size(clip)));
    EXPECT_EQ(record.value("mimetype", ""), "video/mp4");
    const auto scans = service_->Scans();
    EXPECT_TRUE(std::any_of(scans.begin(), scans.end(), [&](const auto& scan) {
        return scan.title == clip.filename().string() && scan.status == "processing" && !scan.isPublic;
    })) << "the new scan is not processing";
    EXPECT_TRUE(fs::exists(clip));
    Quit();
}

// The countdown's choice: with it off, a press records at once, and a second press a moment later ends the
// recording (with the default countdown that press would come before any recording began).
TEST_F(NewScanWindowTest, TheCountdownChoiceIsTakenByTheNextRecording) {
    OpenCameraInLandscape();
    if (HasFatalFailure()) return;
    Click(layout::PageButton(6));
    const layout::UiRect off = layout::CountdownOption(0);
    Click({layout::countdownOptions.x + off.x, layout::countdownOptions.y + off.y, off.width, off.height});
    Click(layout::PageButton(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Click(layout::PageButton(3));
    ASSERT_TRUE(app_->WaitForLog("Recording finished after ")) << "the recording did not start at once";
    const double seconds = std::stod(app_->matched.substr(app_->matched.find("after ") + 6));
    EXPECT_LT(seconds, 5.0);
    Quit();
}

// The camera-choice button opens the list of cameras on the one in use; choosing the second, a camera that
// plays a flat-coloured video, restarts the preview on that feed.
TEST_F(NewScanWindowTest, TheCameraChoiceListsTheCamerasAndTheChosenOneFeedsThePreview) {
    OpenNewScanPageWithVideo("QUORRIX_SYNTHETIC_CAMERA_VIDEO",
                             "-f lavfi -i color=c=0x20c040:size=320x240:rate=30:duration=10");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app_->WaitForLog("Active web cam: "));
    constexpr glm::vec4 feedColour{0x20 / 255.0f, 0xc0 / 255.0f, 0x40 / 255.0f, 1.0f};
    constexpr glm::vec4 white{1.0f}, chosenRow{0.8f, 0.8f, 0.8f, 1.0f};
    const layout::UiRect middle{170, 160, 60, 60};
    EXPECT_FALSE(Shows(render_test::XScreenshot(), middle, feedColour)) << "the first camera is not the pattern";

    // The right end of the rows stays clear of the names.
    const layout::UiRect box = layout::cameraDropdown;
    const auto row = &NewScanWindowTest::CameraRow;
    const float rightEnd = box.x + box.width - 40;
    Click(layout::cameraChoiceButton);
    ASSERT_TRUE(WaitUntilShown(row(-1, rightEnd, 40), layout::fieldColour)) << "the button showed no drop-down";
    Click(box);
    ASSERT_TRUE(WaitUntilShown(row(0, rightEnd, 40), chosenRow)) << "the list did not open on the camera in use";
    const engine::Image shot = render_test::XScreenshot();
    EXPECT_TRUE(Shows(shot, row(1, rightEnd, 40), white)) << "the second camera is not listed";
    EXPECT_FALSE(Shows(shot, row(2, box.x, 40), white)) << "more cameras listed than there are";

    Click(row(1, box.x, box.width));
    ASSERT_TRUE(app_->WaitForLog("Active web cam: ")) << "the choice did not restart the camera";
    EXPECT_TRUE(WaitUntilShown(middle, feedColour)) << "the preview does not show the chosen camera's feed";

    // Closed and opened again, the list is read anew and opens on the second camera, now the one in use.
    Click(layout::cameraChoiceButton);
    Click(layout::cameraChoiceButton);
    Click(box);
    EXPECT_TRUE(WaitUntilShown(row(1, rightEnd, 40), chosenRow)) << "the list did not open on the camera in use";
    Quit();
}

// A video picked from the gallery is previewed with its sound and not saved again; back hides the preview.
TEST_F(NewScanWindowTest, AVideoPickedFromTheGalleryIsPreviewedOnly) {
    OpenNewScanPageWithVideo("QUORRIX_GALLERY_PICK",
                             "-f lavfi -i testsrc=size=320x240:rate=30:duration=8 -f lavfi -i "
                             "sine=frequency=440:sample_rate=44100:duration=8 -c:a aac -shortest");
    if (HasFatalFailure()) return;
    Click(layout::PageButton(5));
    ASSERT_TRUE(WaitUntilShown(layout::newScanOverlay, layout::previewColour)) << "no preview showed";
    EXPECT_TRUE(Moves(layout::previewVideo)) << "the preview does not play";
    Click(layout::overlaySecondButton);
    EXPECT_TRUE(WaitForPage(MenuScreens::NewScan));
    WaitUntilStill();
    EXPECT_FALSE(Shows(render_test::XScreenshot(), layout::newScanOverlay, layout::previewColour))
        << "the preview stayed";
    EXPECT_FALSE(fs::exists(folder_.path() / "Videos"));
    Quit();
}

// A camera that goes away while recording ends the take: the window says which camera stopped and why, no
// file of the take is kept, and the page goes on with another camera.
TEST_F(NewScanWindowTest, ACameraLostWhileRecordingIsReportedAndItsTakeDiscarded) {
    const fs::path video = MakeVideo("-f lavfi -i color=c=0x20c040:size=320x240:rate=30:duration=10");
    if (HasFailure()) return;
    OpenNewScanPageWith("QUORRIX_SYNTHETIC_CAMERA_VIDEO", video, {"--deploy-target", "VisualizerStandaloneDesktopApp"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app_->WaitForLog("Active web cam: "));
    ChooseCamera(1);
    if (HasFatalFailure()) return;
    Click(layout::PageButton(6));
    const layout::UiRect off = layout::CountdownOption(0);
    Click({layout::countdownOptions.x + off.x, layout::countdownOptions.y + off.y, off.width, off.height});
    Click(layout::PageButton(3));
    ASSERT_TRUE(app_->WaitForLog("Recording started at 320 x 240")) << "the recording did not start";

    fs::remove(video);
    ASSERT_TRUE(app_->WaitForLog(
        "The camera Synthetic Camera (video) stopped: its video file is gone. The recording was discarded."));
    EXPECT_TRUE(WaitForMessage()) << "the window shows no message";
    const auto takesLeft = [this] {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder_.path() / "cache"))
            count += entry.path().filename().string().starts_with("recording_");
        return count;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (takesLeft() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(takesLeft(), 0) << "a file of the discarded take stayed";

    // The message closes, and the pattern camera streams again.
    Click(layout::cameraPreview);
    Click(layout::cameraChoiceButton);
    ChooseCamera(0);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Moves(layout::cameraPreview)) << "the page does not stream again";
    Quit();
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                            [](const std::string& line) { return line.find("Recording saved") != std::string::npos; }),
              0);
}

// A camera whose pictures come in a format without a conversion is a message, not a blank preview or a crash.
TEST_F(NewScanWindowTest, ACameraWhosePicturesCannotBeConvertedIsReported) {
    const fs::path video = folder_.path() / "camera.nut";
    ASSERT_TRUE(engine::test::MakeUnconvertibleClip(video.string())) << "ffmpeg could not make the clip";
    OpenNewScanPageWith("QUORRIX_SYNTHETIC_CAMERA_VIDEO", video);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app_->WaitForLog("Active web cam: "));
    ChooseCamera(1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app_->WaitForLog(
        "The camera Synthetic Camera (video) stopped: pictures in the format uyyvyy411 cannot be converted."));
    EXPECT_TRUE(WaitForMessage()) << "the window shows no message";
    Quit();
}

}  // namespace
