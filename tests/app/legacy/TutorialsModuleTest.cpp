/*
 * Plays a generated clip through a page that holds two videos and checks pictures, posters,
 * buttons, sliders and controls after each press. The fixture encodes the clip, builds one set of
 * widgets per video and hands them to the page before the first frame runs. Tests then invoke
 * button events directly, step time in fixed thirtieths of a second and read the page's state
 * back. Because each picture carries its own number, a test can tell which frame is on screen and
 * not just that something plays.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/legacy/TutorialsModuleMobile.h"
#include "engine/media/Mp4Encoder.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiObject.h"
#include "engine/video/VideoPlayerComponent.h"
#include "tests/engine/video/FramePattern.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

using quorrix::TutorialsModuleMobile;
// One step equals one clip frame, so a count of stepped frames is also a distance in the clip: 15
// steps are half a second and 15 pictures.
constexpr double kStep = 1.0 / 30.0;
constexpr int kClipFrames = 90;

// The page with two videos of a three-second clip whose pictures carry their frame numbers.
class TutorialsModuleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Mp4EncoderSettings settings;
        settings.width = 160;
        settings.height = 120;
        settings.folder = folder_.path();
        // Declared ahead of the encoder because its callback writes here by reference, so the
        // string has to outlive it.
        std::string clip;
        engine::Mp4Encoder encoder(settings, [&clip](const engine::Result<std::string>& path) { clip = path.value_or(""); });
        for (int frame = 0; frame < kClipFrames; ++frame)
            encoder.CommitFrame(engine::test::PatternFrame(160, 120, frame), frame / 30.0);
        // The path is expected once Dispose returns. A failed encode leaves the string empty, and
        // the assertion after it stops the test before any player is given a clip.
        encoder.Dispose();
        ASSERT_FALSE(clip.empty());

        engine::SceneObject& root = engine::NewUiObject("Tutorials").sceneObject();
        page_ = root.AddComponent<TutorialsModuleMobile>();
        for (int video : {1, 2}) {
            // Each part is a child object of the page's root, so both videos get their own
            // separate widgets under one page.
            const auto part = [&root](const std::string& name) -> engine::SceneObject& {
                return engine::NewUiObject(name, &root.transform()).sceneObject();
            };
            auto* player = part("Player").AddComponent<engine::VideoPlayerComponent>();
            // Playback has to wait for a button press, otherwise the tests that expect a poster at
            // the start would meet a running video.
            player->player().SetPlayOnEnable(false);
            player->player().SetUrl(clip);
            auto* image = part("Picture").AddComponent<engine::RawImage>();
            engine::SceneObject& poster = part("Poster");
            auto* play = part("Play").AddComponent<engine::Button>();
            auto* pause = part("Pause").AddComponent<engine::Button>();
            auto* area = part("Area").AddComponent<engine::Button>();
            auto* slider = part("Slider").AddComponent<engine::Slider>();
            auto* controls = part("Controls").AddComponent<engine::CanvasGroup>();
            // The page keeps separate numbered fields for its two videos, so each assignment picks
            // the field by the loop's number.
            const bool first = video == 1;
            (first ? page_->videoPlayer_1 : page_->videoPlayer_2) = player;
            (first ? page_->rawImage_video1 : page_->rawImage_video2) = image;
            (first ? page_->initialImg1 : page_->initialImg2) = &poster;
            (first ? page_->playBtn_video1 : page_->playBtn_video2) = play;
            (first ? page_->pauseBtn_video1 : page_->pauseBtn_video2) = pause;
            (first ? page_->videoArea1 : page_->videoArea2) = area;
            (first ? page_->slider_video1 : page_->slider_video2) = slider;
            (first ? page_->controls_video1 : page_->controls_video2) = controls;
        }
        testing_support::StepFrames(1, kStep);
    }

    engine::VideoPlayer& Player(int video) { return page_->Video(video).videoPlayer->player(); }
    // Reads the number out of the player's current pixels, which proves what is displayed
    // independently of the player's own clock.
    int Shown(int video) {
        engine::VideoPlayer& player = Player(video);
        return engine::test::ReadFrameNumber(player.Pixels(), player.Width(), player.Height());
    }
    // Fires the click event itself, so no pointer position, layout or hit test takes part.
    void Press(engine::Ref<engine::Button>& button) { button->onClick.Invoke(); }
    bool ControlsShown(int video) { return page_->Video(video).controls->alpha == 1.0f; }
    bool PosterShown(int video) { return page_->Video(video).initialImg->activeSelf(); }

    testing_support::TempFolder folder_;
    TutorialsModuleMobile* page_ = nullptr;
};

TEST_F(TutorialsModuleTest, PlayShowsThePictureAndTheSliderFollowsItThenTheControlsHide) {
    EXPECT_TRUE(PosterShown(1));
    Press(page_->playBtn_video1);
    testing_support::StepFrames(15, kStep);
    EXPECT_TRUE(page_->isPlaying_video1);
    EXPECT_FALSE(PosterShown(1));
    EXPECT_TRUE(page_->rawImage_video1->enabled());
    EXPECT_FALSE(page_->playBtn_video1->sceneObject().activeSelf());
    EXPECT_TRUE(page_->pauseBtn_video1->sceneObject().activeSelf());
    // The slider runs from 0 to 1 over the clip. At picture 15 it should be near 15 / 90 = 0.167,
    // and the tolerance of 0.02 is a little under two frames.
    EXPECT_NEAR(page_->slider_video1->value(), Shown(1) / static_cast<float>(kClipFrames), 0.02f);
    EXPECT_TRUE(ControlsShown(1));
    // 15 + 25 steps make 1.33 seconds, past the one second for which the controls stay up.
    testing_support::StepFrames(25, kStep);
    EXPECT_FALSE(ControlsShown(1)) << "a second after playback began";
}

TEST_F(TutorialsModuleTest, PlayingTheSecondVideoPutsTheFirstBackToItsPoster) {
    Press(page_->playBtn_video1);
    testing_support::StepFrames(20, kStep);
    Press(page_->playBtn_video2);
    testing_support::StepFrames(2, kStep);
    EXPECT_FALSE(page_->isPlaying_video1);
    EXPECT_FALSE(Player(1).IsPlaying());
    EXPECT_EQ(page_->slider_video1->value(), 0.0f);
    EXPECT_TRUE(PosterShown(1));
    EXPECT_TRUE(Player(2).IsPlaying());
}

TEST_F(TutorialsModuleTest, ThePausedSliderSetsWherePlaybackStartsAndPauseHoldsThePicture) {
    // The value is set while the video is paused: 0.5 of 90 frames puts the start at picture 45,
    // with two frames of slack for seeking.
    page_->slider_video1->SetValue(0.5f);
    Press(page_->playBtn_video1);
    testing_support::StepFrames(1, kStep);
    EXPECT_NEAR(Shown(1), kClipFrames / 2, 2);
    Press(page_->pauseBtn_video1);
    const int held = Shown(1);
    testing_support::StepFrames(20, kStep);
    EXPECT_EQ(Shown(1), held);
    EXPECT_FALSE(page_->isPlaying_video1);
    EXPECT_TRUE(page_->playBtn_video1->sceneObject().activeSelf());
}

TEST_F(TutorialsModuleTest, TapsOnThePictureToggleTheControlsOnlyWhilePlaying) {
    // Nothing plays yet, so this tap must not hide the controls.
    Press(page_->videoArea1);
    EXPECT_TRUE(ControlsShown(1)) << "a paused video's shown controls stay";
    Press(page_->playBtn_video1);
    testing_support::StepFrames(40, kStep);
    ASSERT_FALSE(ControlsShown(1));
    Press(page_->videoArea1);
    EXPECT_TRUE(ControlsShown(1));
    // Half a second after the tap the controls are still up. The pause then has to cancel the
    // pending hide, since the next 30 steps reach 1.5 seconds after the tap.
    testing_support::StepFrames(15, kStep);
    Press(page_->pauseBtn_video1);
    testing_support::StepFrames(30, kStep);
    EXPECT_TRUE(ControlsShown(1)) << "pausing within the second keeps them";
}

TEST_F(TutorialsModuleTest, TheClipsLastFrameReturnsToThePosterWithTheSliderAtZero) {
    Press(page_->playBtn_video1);
    // Ten steps beyond the 90 pictures leave time for the end of the clip to be noticed and the
    // page to be reset.
    testing_support::StepFrames(kClipFrames + 10, kStep);
    EXPECT_FALSE(page_->isPlaying_video1);
    EXPECT_TRUE(PosterShown(1));
    EXPECT_EQ(page_->slider_video1->value(), 0.0f);
    EXPECT_TRUE(ControlsShown(1));
}

TEST_F(TutorialsModuleTest, TheMenuResetsBothVideos) {
    Press(page_->playBtn_video2);
    testing_support::StepFrames(10, kStep);
    // Goes through the static instance, the way code without a pointer to the page reaches it.
    TutorialsModuleMobile::instance->ResetVideos();
    EXPECT_FALSE(Player(2).IsPlaying());
    EXPECT_TRUE(PosterShown(2));
}

}  // namespace
