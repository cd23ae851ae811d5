/*
 * Builds a video screen out of two planes and a player, steps the engine a few frames on short
 * videos made with ffmpeg, and measures the size and place of the planes, the frame boxes around
 * them and the pictures they show. The videos are made once and shared by the suite through static
 * members, with a flag that remembers a failed ffmpeg run. Each test makes its own screen in its
 * own scene objects, and the layout tests step frames before they read anything, because the boxes
 * and scales are not set up by the helper.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/support/EngineTest.h"
#include "viewer/studio/ResizeVideoContainer.h"

namespace {

using quorrix::ResizeVideoContainer;
using testing_support::StepFrames;

// A screen like the studio's: the component's object holding the two planes, the player on the front one.
class ResizeVideoContainerTest : public testing_support::EngineTest {
protected:
    // Runs once, before the suite's first test. The two sizes swap width and height, so one video
    // must come out as landscape and the other as portrait. At 30 pictures a second, 0.2 seconds
    // give six frames, numbered 0 to 5.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<engine::test::TempFolder>();
        for (const auto& [name, size] : {std::pair{"landscape.mp4", "1920x1080"}, std::pair{"portrait.mp4", "1080x1920"}}) {
            bool ok = false;
            engine::test::RunProgram("ffmpeg -y -loglevel error -f lavfi -i testsrc2=size=" + std::string(size) +
                                         ":rate=30:duration=0.2 -c:v libx264 -pix_fmt yuv420p " +
                                         engine::test::Quoted(folder_->File(name)),
                                     ok);
            // One failure keeps the flag false, even if the next video succeeds.
            made_ = made_ && ok;
        }
    }
    static void TearDownTestSuite() { folder_.reset(); }

    ResizeVideoContainer* MakeScreen(const std::string& video) {
        engine::SceneObject* object = engine::SceneObject::Create("VideoContainer");
        // A scale other than one, so that a build which resets the scale and forgets to restore it
        // shows up in the landscape test.
        object->transform().SetLocalScale(glm::vec3(2.0f));
        auto* screen = object->AddComponent<ResizeVideoContainer>();
        engine::SceneObject* front = engine::SceneObject::Create("VideoPlayerPlaneFront", &object->transform());
        engine::SceneObject* back = engine::SceneObject::Create("VideoPlayerPlaneBack", &object->transform());
        // The component was added before its planes existed, so its references are filled in here,
        // before the caller steps the first frame.
        screen->videoPlayer = front->AddComponent<engine::VideoPlayerComponent>();
        screen->videoPlayer->player().SetUrl(folder_->File(video));
        screen->videoPlayerPlaneFront = front;
        screen->videoPlayerPlaneBack = back;
        screen->videoPlayerRendererFrontside = front->AddComponent<engine::MeshRenderer>();
        screen->videoPlayerRendererBackside = back->AddComponent<engine::MeshRenderer>();
        screen->videoFrameMaterial = std::make_shared<engine::Material>();
        return screen;
    }

    // Call this only after the frames that build the boxes: the transform found under that name is
    // read straight away.
    static glm::vec3 BoxScale(const ResizeVideoContainer& screen, const char* name) {
        return screen.transform().Find(name)->localScale();
    }

    static inline std::unique_ptr<engine::test::TempFolder> folder_;
    static inline bool made_ = true;
};

TEST_F(ResizeVideoContainerTest, AFullHdVideoStandsOnTheGroundInAThinFrame) {
    ASSERT_TRUE(made_) << "ffmpeg could not make the test videos";
    ResizeVideoContainer* screen = MakeScreen("landscape.mp4");
    StepFrames(2);
    ASSERT_EQ(screen->videoPlayerVisualParts().size(), 4u);
    EXPECT_EQ(screen->videoOrientation(), ResizeVideoContainer::Orientation::landscape);
    EXPECT_EQ(screen->transform().localScale(), glm::vec3(2.0f)) << "the scale comes back after the build";

    const engine::Transform& front = screen->videoPlayerPlaneFront->transform();
    // The longer side becomes 6.4 and the other follows the video's shape: 6.4 * 1080 / 1920 =
    // 3.6.
    EXPECT_NEAR(front.localScale().x, 6.4f, 1e-5f);
    EXPECT_NEAR(front.localScale().y, 3.6f, 1e-5f);
    EXPECT_NEAR(front.localPosition().y - front.localScale().y / 2.0f, 0.35f, 1e-5f) << "lower edge above the ground";
    EXPECT_NEAR(front.localPosition().z, -1.7f, 1e-6f);
    const engine::Transform& back = screen->videoPlayerPlaneBack->transform();
    EXPECT_NEAR(back.localScale().x, -6.4f, 1e-5f) << "mirrored, so that it reads from behind";
    // The back plane lies 0.019 from the front one, so the two do not share the same depth.
    EXPECT_NEAR(back.localPosition().z, -1.719f, 1e-6f);

    for (const char* name : {"CubLeft", "CubRight"}) EXPECT_NEAR(BoxScale(*screen, name).x, 0.1f, 1e-6f) << name;
    for (const char* name : {"CubDown", "CubUp"}) EXPECT_NEAR(BoxScale(*screen, name).y, 0.1f, 1e-6f) << name;
    for (const auto& part : screen->videoPlayerVisualParts()) EXPECT_EQ(part->layer(), ResizeVideoContainer::kFrameLayer);
    // The lower bar is 0.1 high and centred at 0.30, so it reaches from 0.25 to 0.35 and its top
    // meets the picture's lower edge.
    EXPECT_NEAR(screen->transform().Find("CubDown")->localPosition().y, 0.35f - 0.05f, 1e-6f);
}

TEST_F(ResizeVideoContainerTest, ATallVideoIsPortrait) {
    ASSERT_TRUE(made_);
    ResizeVideoContainer* screen = MakeScreen("portrait.mp4");
    StepFrames(2);
    EXPECT_EQ(screen->videoOrientation(), ResizeVideoContainer::Orientation::portrait);
    EXPECT_NEAR(screen->videoPlayerPlaneFront->transform().localScale().y, 6.4f, 1e-5f);
}

TEST_F(ResizeVideoContainerTest, EachNewPictureReachesBothPlanes) {
    ASSERT_TRUE(made_);
    ResizeVideoContainer* screen = MakeScreen("landscape.mp4");
    engine::VideoPlayer& player = screen->videoPlayer->player();
    player.Play();
    StepFrames(2);
    const auto* texture = dynamic_cast<const engine::Texture2D*>(
        screen->videoPlayerRendererFrontside->sharedMaterial->mainTexture.get());
    ASSERT_NE(texture, nullptr);
    // Comparing addresses shows that both planes share one texture, so checking its pixels once
    // per frame covers both sides.
    EXPECT_EQ(screen->videoPlayerRendererBackside->sharedMaterial->mainTexture.get(), texture);
    // Both numbers lie within the six frames of the video. The texture pointer was taken before
    // the loop, so a new picture has to arrive in that same texture.
    for (const std::int64_t frame : {1, 4}) {
        player.SetFrame(frame);
        StepFrames(1, 0.0);
        EXPECT_EQ(texture->TopDownImage().pixels, player.Pixels()) << "frame " << frame;
    }
}

TEST_F(ResizeVideoContainerTest, TheDisplaySwitchTurnsBothPlanesOnAndOff) {
    ResizeVideoContainer* screen = MakeScreen("landscape.mp4");
    // No frame is stepped between the switch and the checks, so the renderers must change within
    // the call itself.
    screen->SetVideoDisplayEnabled(false);
    EXPECT_FALSE(screen->videoPlayerRendererFrontside->enabled());
    EXPECT_FALSE(screen->videoPlayerRendererBackside->enabled());
    screen->SetVideoDisplayEnabled(true);
    EXPECT_TRUE(screen->videoPlayerRendererFrontside->enabled());
    EXPECT_TRUE(screen->videoPlayerRendererBackside->enabled());
}

}  // namespace
