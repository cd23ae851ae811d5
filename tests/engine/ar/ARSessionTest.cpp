/*
 * Checks an AR session that tracks from the start and, after some frames, finds one floor plane
 * below the camera and lets it grow to full size. The fixture places a level camera three units
 * above the floor and counts the events; the tests step frames and then read the plane's state or
 * cast rays from screen points. Frame counts add up within a test, so each check depends on the
 * steps before it.
 */
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/ar/ARPlane.h"
#include "engine/ar/ARSession.h"
#include "engine/os/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::ARTrackingState;

class ARSessionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Puts the middle of the screen at (400, 300), which the ray tests rely on.
        engine::Screen::SetSize(800, 600);
        engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
        eye->transform().SetPosition({2.0f, 3.0f, 10.0f});
        // Looking down the -z axis, as the viewer's camera does.
        eye->transform().SetRotation(glm::quatLookAtLH(glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
        camera = eye->AddComponent<engine::Camera>();
        // Without a display the camera draws into a picture of the screen's size.
        camera->targetTexture = std::make_shared<engine::RenderTexture>(800, 600);
        session = engine::SceneObject::Create("AR Session")->AddComponent<engine::ARSession>();
        session->camera = camera;
        // Subscribed before the first step, and to each plane as it is reported, so that growth
        // after detection is counted.
        session->planeDetected.Subscribe([this](engine::ARPlane& plane) {
            ++detected;
            plane.boundaryChanged.Subscribe([this](engine::ARPlane&) { ++boundaryChanges; });
        });
    }

    engine::Camera* camera = nullptr;
    engine::ARSession* session = nullptr;
    int detected = 0;
    int boundaryChanges = 0;
};

TEST_F(ARSessionTest, TracksAtOnceAndFindsOneFloorPlaneBelowTheCameraWhoseBoundaryGrows) {
    EXPECT_EQ(session->trackingState(), ARTrackingState::Tracking);
    testing_support::StepFrames(10);
    EXPECT_EQ(detected, 0) << "detection takes a moment";
    testing_support::StepFrames(40);
    ASSERT_EQ(detected, 1);
    ASSERT_EQ(session->planes().size(), 1u);
    engine::ARPlane& plane = *session->planes().front();
    EXPECT_EQ(plane.trackingState(), ARTrackingState::Limited) << "still growing";
    // Now 120 frames in all: the plane was found by frame 50 and has since reached its full
    // extents.
    testing_support::StepFrames(70);
    EXPECT_EQ(plane.trackingState(), ARTrackingState::Tracking) << "whole";
    EXPECT_EQ(plane.sceneObject().name(), "Plane");
    // Straight below the camera at (2, 3, 10), with the height dropped to the floor at 0.
    EXPECT_EQ(plane.transform().position(), glm::vec3(2.0f, 0.0f, 10.0f));
    EXPECT_GT(boundaryChanges, 1) << "the boundary grew in steps";
    EXPECT_EQ(plane.extents(), session->planeExtents);
    const int grown = boundaryChanges;
    testing_support::StepFrames(30);
    EXPECT_EQ(boundaryChanges, grown) << "a boundary that stays put raises nothing";
    EXPECT_EQ(detected, 1);
}

TEST_F(ARSessionTest, ARayThroughTheLowerScreenMeetsThePlaneAndNothingWhilePaused) {
    // Set before detection, so that the plane grows large enough for the ray to land inside its
    // boundary.
    session->planeExtents = {5.0f, 20.0f};
    testing_support::StepFrames(120);
    // Screen y counts upwards: 100 lies below the middle row and points down at the floor, while
    // 500 points up.
    const std::vector<engine::ARRaycastHit> hits = session->Raycast({400.0f, 100.0f});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits.front().point.y, 0.0f, 1e-4f);
    EXPECT_LT(hits.front().point.z, 10.0f) << "in front of the camera";
    // x = 400 is the middle column, so the hit keeps the camera's x of 2.
    EXPECT_NEAR(hits.front().point.x, 2.0f, 1e-3f);
    EXPECT_TRUE(session->Raycast({400.0f, 500.0f}).empty()) << "above the horizon";

    session->sceneObject().SetActive(false);
    EXPECT_EQ(session->trackingState(), ARTrackingState::None);
    // The ray that hit before now finds nothing, as the session is inactive.
    EXPECT_TRUE(session->Raycast({400.0f, 100.0f}).empty());
}

}  // namespace
