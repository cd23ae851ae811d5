/*
 * Checks the video player when the engine's frame loop drives it through a component, and the
 * copying of its pictures into a texture. SetUp encodes a fresh two-second clip whose pictures
 * carry their own numbers, so a test can tell which picture is shown by reading the pixels.
 */
#include "engine/media/Mp4Encoder.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/VideoFrameTexture.h"
#include "engine/video/VideoPlayerComponent.h"
#include "tests/engine/video/FramePattern.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class VideoPlayerComponentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Mp4EncoderSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.folder = folder_.Path();
        // A failed encode leaves clip_ empty, which the assert below turns into a failed setup.
        Mp4Encoder encoder(settings, [this](const Result<std::string>& path) { clip_ = path.value_or(""); });
        for (int frame = 0; frame < 60; ++frame) encoder.CommitFrame(test::PatternFrame(320, 240, frame), frame / 30.0);
        // Dispose has to come before clip_ is read, because the test counts on the callback having
        // run by then.
        encoder.Dispose();
        ASSERT_FALSE(clip_.empty());
    }
    int Shown(const VideoPlayer& p) const { return test::ReadFrameNumber(p.Pixels(), p.Width(), p.Height()); }

    test::TempFolder folder_;
    std::string clip_;
};

TEST_F(VideoPlayerComponentTest, AdvancesWithTheFrameLoopStopsWhenDisabledAndPlaysOnEnable) {
    auto* component = SceneObject::Create("screen")->AddComponent<VideoPlayerComponent>();
    VideoPlayer& player = component->player();
    player.SetUrl(clip_);
    player.Prepare();
    player.Play();
    // The first step shows picture 0, so 11 steps of one picture each end on picture 10.
    testing_support::StepFrames(11, 1.0 / 30.0);
    EXPECT_EQ(Shown(player), 10);
    component->SetEnabled(false);
    testing_support::StepFrames(10, 1.0 / 30.0);
    EXPECT_FALSE(player.IsPlaying());
    component->SetEnabled(true);
    testing_support::StepFrames(5, 1.0 / 30.0);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(Shown(player), 4);  // stopped means back to the start
}

TEST_F(VideoPlayerComponentTest, TheFrameTextureTakesEachNewPictureOnce) {
    auto* component = SceneObject::Create("screen")->AddComponent<VideoPlayerComponent>();
    VideoPlayer& player = component->player();
    player.SetUrl(clip_);
    player.Prepare();
    VideoFrameTexture frame;
    EXPECT_FALSE(frame.Update(player));  // no picture yet
    EXPECT_FALSE(frame.texture());
    // SetFrame brings up a picture without Play or a step of the loop.
    player.SetFrame(7);
    ASSERT_TRUE(frame.Update(player));
    ASSERT_TRUE(frame.texture());
    // ReadFrameNumber looks for the number cells in the top quarter, so it needs the rows from the
    // top down.
    EXPECT_EQ(test::ReadFrameNumber(frame.texture()->TopDownImage().pixels, 320, 240), 7);
    EXPECT_FALSE(frame.Update(player)) << "the same picture is not copied again";
    // The address is kept to show below that a later update fills the existing texture instead of
    // making another.
    const Texture2D* made = frame.texture().get();
    player.SetFrame(12);
    ASSERT_TRUE(frame.Update(player));
    EXPECT_EQ(frame.texture().get(), made) << "later pictures go into the same texture";
    EXPECT_EQ(test::ReadFrameNumber(frame.texture()->TopDownImage().pixels, 320, 240), 12);
}

}  // namespace
}  // namespace engine
