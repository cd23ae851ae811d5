/*
 * Runs the dragging and plane-fading components through whole engine frames, above a plane seen
 * from straight overhead. The fixture builds the camera and the plane, and a hook in the input
 * phase plays the lambda given to Frame. The drag test follows one finger from its start on the
 * plane into the bottom band. The fade tests count frames against a delay and check what brings
 * the tint back or keeps it from going.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/ar/ARPlane.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "viewer/ar/ARFadePlane.h"
#include "viewer/ar/DragAlongSurface.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using quorrix::ARFadePlane;
using quorrix::DragAlongSurface;

class SurfaceComponentsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(800, 600);
        runtime().AddHook(engine::FramePhase::Input, "test input", [this] {
            Input::BeginFrame(static_cast<float>(engine::Time::deltaTime()));
            if (feed_) feed_();
            feed_ = nullptr;
        });
        // Looking down on the floor from above, so that every point of the screen is over it.
        engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0.0f, 10.0f, 0.0f});
        // The view direction is straight down, so the up vector can't be world y, which is
        // parallel to it. With z as up, the right side of the screen points along +x, which is why
        // a sideways drag shows in x.
        eye->transform().SetRotation(glm::quatLookAtLH(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
        auto* camera = eye->AddComponent<engine::Camera>();
        // The target has the same 800 by 600 size as the screen, so a touch position in pixels
        // matches the same point of the camera's image.
        camera->targetTexture = std::make_shared<engine::RenderTexture>(800, 600);
        planeObject = engine::SceneObject::Create("Plane");
        plane = planeObject->AddComponent<engine::ARPlane>();
        plane->SetExtents({50.0f, 50.0f});
    }

    void Frame(std::function<void()> input) {
        feed_ = std::move(input);
        testing_support::StepFrames(1);
    }

    // The plane's tinted surface, fading after `delay` seconds, as it stands after its first frame.
    ARFadePlane* FadingSurface(float delay) {
        engine::SceneObject& surface = engine::PrimitiveObject::Create(engine::PrimitiveType::Plane, "Surface",
                                                                       glm::vec4(1.0f, 1.0f, 1.0f, 0.4f));
        auto* fade = surface.AddComponent<ARFadePlane>();
        // Both fields are set before the first frame, which the helper steps itself. Frames
        // counted by a test therefore come on top of that one.
        fade->plane = plane;
        fade->delayToFade = delay;
        testing_support::StepFrames(1);
        return fade;
    }

    engine::SceneObject* planeObject = nullptr;
    engine::ARPlane* plane = nullptr;

private:
    std::function<void()> feed_;
};

TEST_F(SurfaceComponentsTest, ADragMovesTheContentOverTheSurfaceKeepingItsHeightAndTheBottomBandEndsIt) {
    engine::SceneObject* content = engine::SceneObject::Create("Content");
    content->transform().SetPosition({0.0f, 2.0f, 0.0f});
    auto* drag = content->AddComponent<DragAlongSurface>();
    // The touch lands on the middle of the screen, which looks at the world origin, directly below
    // the content.
    Frame([] { Input::FeedTouch(1, TouchPhase::Began, {400.0f, 300.0f}); });
    EXPECT_TRUE(drag->holding()) << "the touch began on the plane";
    Frame([] { Input::FeedTouch(1, TouchPhase::Moved, {600.0f, 300.0f}); });
    // The finger stays down and still for one more frame before the position is read.
    Frame([] {});
    const glm::vec3 moved = content->transform().position();
    EXPECT_FLOAT_EQ(moved.y, 2.0f) << "the height stays";
    // The bound is loose on purpose of the check: it asks for a clear movement along x, not for an
    // exact distance or direction.
    EXPECT_GT(std::abs(moved.x), 0.5f) << "x follows the finger";
    EXPECT_TRUE(Logged("hit for dragging"));

    // Touch heights count from the bottom edge. The finger is still down and merely moves here, so
    // it is the band that ends the hold, not a lift.
    Frame([] { Input::FeedTouch(1, TouchPhase::Moved, {600.0f, 150.0f}); });
    EXPECT_FALSE(drag->holding()) << "150 pixels above the bottom edge ends the drag";
    // Finger 1 is lifted first, so the next touch starts alone and its position is what decides.
    Frame([] { Input::FeedTouch(1, TouchPhase::Ended, {600.0f, 150.0f}); });
    Frame([] { Input::FeedTouch(2, TouchPhase::Began, {400.0f, 150.0f}); });
    EXPECT_FALSE(drag->holding()) << "nor starts one";
}

TEST_F(SurfaceComponentsTest, ThePlaneFadesAfterItsDelayAndInputBringsItBackAtOnce) {
    ARFadePlane* fade = FadingSurface(1.0f);
    EXPECT_FLOAT_EQ(fade->tintAlpha(), 0.4f);
    // At 60 frames a second, 65 frames are about 1.08 s, just past the delay of 1 s. The surface
    // turns inactive as the fade begins, not when it ends, so the alpha is not checked until
    // later.
    testing_support::StepFrames(65);
    EXPECT_FALSE(fade->isActive());
    // Another 70 frames, about 1.17 s, outlast the fade of one second.
    testing_support::StepFrames(70);
    EXPECT_FLOAT_EQ(fade->tintAlpha(), 0.0f) << "faded out over a second";
    // One key press, in a single frame, has to restore the full 0.4. There is no fade back in.
    Frame([] { Input::FeedKey(engine::KeyCode::Space, true); });
    EXPECT_TRUE(fade->isActive());
    EXPECT_FLOAT_EQ(fade->tintAlpha(), 0.4f) << "back at once";
}

TEST_F(SurfaceComponentsTest, APlaneWhoseBoundaryChangesEveryFrameNeverFades) {
    ARFadePlane* fade = FadingSurface(0.5f);
    // At 60 frames a second this is 2 s, four times the delay. The first pass sets the width of 50
    // again, and each later one widens the plane by 1, up to 169, so the wait keeps starting over.
    for (int frame = 0; frame < 120; ++frame) {
        plane->SetExtents({50.0f + static_cast<float>(frame), 50.0f});
        testing_support::StepFrames(1);
    }
    EXPECT_TRUE(fade->isActive());
    EXPECT_FLOAT_EQ(fade->tintAlpha(), 0.4f);
}

}  // namespace
