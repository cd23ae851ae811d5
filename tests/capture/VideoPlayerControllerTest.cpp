/*
 * Drives the video preview with a real clip made by ffmpeg: a fresh recording is played and copied
 * into the gallery, a picked video is only played, a file that is not a video ends in a message,
 * and an upload result closes the preview. Playing, saving and messages take several frames, so
 * the tests step until a condition holds instead of checking at once. The chosen path lives in a
 * static member, and HOME is pointed at a temporary folder for the length of each test.
 */
#include "capture/VideoPlayerController.h"

#include "engine/scene/SceneObject.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "engine/video/VideoPlayerComponent.h"
#include "overlays/CanvasGroupSlider.h"
#include "overlays/ModalCanvas.h"
#include "tests/capture/CaptureTest.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;
using namespace quorrix;

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The preview with its image, backdrop and buttons, in a home folder of its own (the gallery is its videos).
class VideoPlayerControllerTest : public capture_test::CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        testing_support::StepFrames(2);
        const char* home = std::getenv("HOME");
        oldHome = home ? home : "";
        // The gallery is found under the home folder, so this keeps the saved videos out of the
        // user's own one and lets the test look for them in a known place.
        setenv("HOME", folder.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        SceneObject& object = NewUiObject("Preview").sceneObject();
        object.AddComponent<VideoPlayerComponent>();
        preview = object.AddComponent<VideoPlayerController>();
        preview->background = NewUiObject("Background", &object.transform()).sceneObject().AddComponent<UiImage>();
        preview->rawImage = NewUiObject("Video", &object.transform()).sceneObject().AddComponent<RawImage>();
        preview->confirmButton = NewUiObject("Confirm", &object.transform()).sceneObject().AddComponent<Button>();
        preview->returnButton = NewUiObject("Return", &object.transform()).sceneObject().AddComponent<Button>();
        // The preview starts hidden, so that a later IsShowing is the work of the call under test.
        preview->SetComponentsActive(false);
        clip = folder.path() / "take-1.mp4";
        bool ok = false;
        // Two seconds at 30 frames per second give 60 frames of 160 x 120, with a tone as sound;
        // the program's output is kept to explain a failure.
        const std::string made = engine::test::RunProgram(
            "ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=30:duration=2 -f lavfi -i "
            "sine=frequency=440:sample_rate=44100:duration=2 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest " +
                engine::test::Quoted(clip.string()),
            ok);
        ASSERT_TRUE(ok) << made;
    }
    void TearDown() override {
        setenv("HOME", oldHome.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        CaptureTest::TearDown();
    }

    fs::path Saved() const { return folder.path() / "Videos" / "QUORRIX" / clip.filename(); }

    testing_support::TempFolder folder;
    std::string oldHome;
    fs::path clip;
    VideoPlayerController* preview = nullptr;
};

TEST_F(VideoPlayerControllerTest, AFreshRecordingPlaysAndIsSavedIntoTheGalleryAlbumUnderItsName) {
    preview->PlaybackVideo(clip.string(), true);
    EXPECT_EQ(VideoPlayerController::VideoPath, clip.string());
    EXPECT_TRUE(preview->IsShowing());
    EXPECT_TRUE(preview->confirmButton->sceneObject().activeSelf());
    ASSERT_TRUE(StepUntil([&] { return preview->IsPlaying() && preview->rawImage->texture != nullptr; }));
    ASSERT_TRUE(StepUntil([&] { return Logged("Video saved to the gallery"); }));
    // Bytes are compared after the log line that reports the save, because until then the copy may
    // be unfinished.
    EXPECT_EQ(Bytes(Saved()), Bytes(clip));
    EXPECT_TRUE(StepUntil([] { return ModalCanvas::Instance().popupNotifyDescription->text == "Video Saved!"; }, 30))
        << ModalCanvas::Instance().popupNotifyDescription->text;
    EXPECT_TRUE(fs::exists(clip)) << "the recording itself stays where it was";
}

TEST_F(VideoPlayerControllerTest, APickedVideoIsOnlyPreviewedAndBackingOutChangesNothing) {
    VideoPlayerController::VideoPath = "earlier.mp4";
    // An empty path stands for a picker closed without a choice; the earlier path must survive it.
    preview->MediaPickCallback("");
    EXPECT_FALSE(preview->IsShowing());
    EXPECT_EQ(VideoPlayerController::VideoPath, "earlier.mp4");

    preview->MediaPickCallback(clip.string());
    ASSERT_TRUE(StepUntil([&] { return preview->IsPlaying(); }));
    // The condition is never met, so this runs to its limit of 30 and gives a save time to show up
    // before its absence is checked.
    StepUntil([] { return false; }, 30);
    EXPECT_FALSE(fs::exists(folder.path() / "Videos"));
    EXPECT_FALSE(Logged("Video saved to the gallery"));
    preview->ReturnButton();
    EXPECT_FALSE(preview->IsShowing());
    EXPECT_FALSE(preview->returnButton->sceneObject().activeSelf());
}

TEST_F(VideoPlayerControllerTest, AFileThatIsNotAVideoSaysSoAndHidesThePreview) {
    const fs::path text = folder.path() / "notes.mp4";
    // The name ends in .mp4 but the content is plain text, so the refusal has to come from the
    // content, not from the extension.
    std::ofstream(text) << "not a video at all";
    preview->MediaPickCallback(text.string());
    ASSERT_TRUE(StepUntil([&] { return !preview->IsShowing(); }, 300));
    ASSERT_TRUE(StepUntil([] { return ModalCanvas::Instance().message->IsActive(); }, 300));
    EXPECT_NE(ModalCanvas::Instance().messageDescription->text.find("notes.mp4"), std::string::npos);
}

TEST_F(VideoPlayerControllerTest, AnUploadResultHidesThePreview) {
    for (const bool failed : {true, false}) {
        preview->PlaybackVideo(clip.string(), false);
        ASSERT_TRUE(StepUntil([&] { return preview->IsPlaying(); }));
        if (failed) {
            ErrorResponse error;
            error.text = "gone";
            VideoPlayerController::OnVideoUploadFail.Invoke(error);
        } else {
            // The request is only the event's argument; it is not sent here.
            WebRequest body("https://127.0.0.1/", std::nullopt);
            VideoPlayerController::OnVideoUploadSuccess.Invoke(body);
        }
        EXPECT_FALSE(preview->IsShowing());
    }
}

}  // namespace
