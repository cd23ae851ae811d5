/*
 * Tests four small viewer components: a label that turns to the camera, a copier of local poses, a
 * steady rotation and a field of view fitted to the screen's shape. The first three run in a
 * scene, where the tests move objects or feed the mouse button, step frames and read the
 * transforms. Heading turns a rotation into one angle for them. The last is a plain calculation
 * and needs no engine.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"
#include "viewer/props/AdjustCamBasedOnDeviceOrientation.h"
#include "viewer/props/AutoRotate.h"
#include "viewer/props/BillboardLookAtYOnly.h"
#include "viewer/props/CopyTransform.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using testing_support::StepFrames;

class ViewerPropsTest : public testing_support::EngineTest {};

// The heading (degrees about the vertical axis) that a node's forward has.
float Heading(const engine::Transform& transform) {
    const glm::vec3 forward = transform.forward();
    // With x before z, a forward along +z gives 0 degrees and one along +x gives 90; the result
    // lies between -180 and 180.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST_F(ViewerPropsTest, ABillboardFacesTheCameraAboutTheVerticalOnlyOncePerEnabling) {
    SceneObject* camera = SceneObject::Create("Main Camera");
    // Tagged and given its camera before the label is made, because the billboard picks its target
    // as soon as it is added.
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform().SetPosition({10.0f, 7.0f, 0.0f});
    SceneObject* label = SceneObject::Create("Label");
    label->transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto* billboard = label->AddComponent<BillboardLookAtYOnly>();
    EXPECT_EQ(billboard->target.get(), camera);
    // No frame has run yet, so adding the component already turned the label. The camera is 10
    // along x and 6 higher, and only the x counts: a heading of 90.
    EXPECT_NEAR(Heading(label->transform()), 90.0f, 1e-3f);
    EXPECT_NEAR(label->transform().forward().y, 0.0f, 1e-5f) << "it never tilts up to the camera";

    // The camera orbits; by default the label keeps its heading until it is enabled again.
    camera->transform().SetPosition({0.0f, 7.0f, 10.0f});
    StepFrames(3);
    EXPECT_NEAR(Heading(label->transform()), 90.0f, 1e-3f);
    // Switching off and on again makes the billboard turn once more, now to the camera at +z,
    // which is heading 0.
    billboard->SetEnabled(false);
    billboard->SetEnabled(true);
    EXPECT_NEAR(Heading(label->transform()), 0.0f, 1e-3f);

    // From here the billboard turns on a plain frame too, without being enabled again.
    billboard->onlyRunOnce = false;
    camera->transform().SetPosition({-10.0f, 0.0f, 0.0f});
    StepFrames(1);
    // The camera is at -x, so the heading is -90. The size is checked here and the side by the
    // sign of x below.
    EXPECT_NEAR(std::abs(Heading(label->transform())), 90.0f, 1e-3f);
    EXPECT_LT(label->transform().forward().x, 0.0f);
}

TEST_F(ViewerPropsTest, CopyTransformTakesTheLocalPoseEveryFrame) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform().SetPosition({5.0f, 0.0f, 0.0f});
    SceneObject* source = SceneObject::Create("Source", &parent->transform());
    SceneObject* follower = SceneObject::Create("Follower");
    follower->AddComponent<CopyTransform>()->transformToCopy = source;
    source->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    source->transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    StepFrames(1);
    // The parent stands at x = 5, so a copy of the world position would give (6, 2, 3).
    EXPECT_EQ(follower->transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f)) << "local, not world";
    EXPECT_NEAR(follower->transform().localEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(ViewerPropsTest, AutoRotateTurnsPerFrameAndStopsWhileThePrimaryButtonIsHeld) {
    SceneObject* prop = SceneObject::Create("Prop");
    prop->AddComponent<AutoRotate>()->rotationSpeed = 2.0f;
    // Ten frames at 2 degrees make 20, though they last a third of a second. The ten shorter ones
    // below last a twelfth and add 20 as well.
    StepFrames(10, 1.0 / 30.0);
    EXPECT_NEAR(Heading(prop->transform()), 20.0f, 1e-2f) << "a rate per frame, whatever the frame's length";
    StepFrames(10, 1.0 / 120.0);
    EXPECT_NEAR(Heading(prop->transform()), 40.0f, 1e-2f);

    engine::Input::FeedMouseButton(0, true);
    // The button stays down over these five frames, so the heading remains at 40. After the
    // release, five more add 10.
    StepFrames(5);
    EXPECT_NEAR(Heading(prop->transform()), 40.0f, 1e-2f);
    // A new frame of input: the press is no longer this frame's, so the release is not put off.
    engine::Input::BeginFrame(1.0f / 60.0f);
    engine::Input::FeedMouseButton(0, false);
    StepFrames(5);
    EXPECT_NEAR(Heading(prop->transform()), 50.0f, 1e-2f);
}

TEST(AdjustCamBasedOnDeviceOrientationTest, TheFieldOfViewFollowsTheAspect) {
    struct Case {
        float aspect, fieldOfView;
    };
    // For the upright aspect of 0.45 the expected 66.6667 equals half the base of 60 divided by
    // the aspect. For the wide 2.2222 the expected 27 is the full 60 divided by it, and a square
    // view keeps 60.
    for (const Case c : {Case{1080.0f / 2400.0f, 66.6667f}, Case{2400.0f / 1080.0f, 27.0f}, Case{1.0f, 60.0f}})
        EXPECT_NEAR(AdjustCamBasedOnDeviceOrientation::FieldOfViewFor(c.aspect, 60.0f), c.fieldOfView, 1e-3f) << c.aspect;
}

}  // namespace
}  // namespace quorrix
