/*
 * Runs three camera components on hand-built scene objects: a two-camera image view, a stream onto
 * a mesh renderer and a record button that follows the screen's shape. Each test adds the
 * component, fills in its public fields, and only then steps frames, so the component finds its
 * references when it first runs. Results are read back from those fields, from the UI objects and
 * from the log. The button tests are partly parameterised by the screen size after a turn.
 */
#include "capture/DeviceWebCam.h"
#include "capture/RecordButtonDeviceOrientationHelper.h"
#include "capture/VideoCameraController.h"

#include <algorithm>

#include "engine/os/Permissions.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiObject.h"
#include "tests/capture/CaptureTest.h"

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

class CameraPrototypesTest : public capture_test::CaptureTest {};

TEST_F(CameraPrototypesTest, OneCameraServesAsFrontAndBackAndSwitchingRestartsIt) {
    // The front and back comparisons below hold because the list has a single entry; with a second
    // camera they could differ, so the test stops here.
    ASSERT_EQ(CameraDevice::List().size(), 1u) << "this machine offers the synthetic camera alone";
    RectTransform& parent = NewUiObject("Parent");
    RectTransform& shown = NewUiObject("Image", &parent.transform());
    DeviceWebCam* webCam = parent.sceneObject().AddComponent<DeviceWebCam>();
    webCam->image = shown.sceneObject().AddComponent<RawImage>();
    webCam->imageFitter = shown.sceneObject().AddComponent<AspectRatioFitter>();
    webCam->imageParent = &parent;
    StepFrames(2);
    EXPECT_EQ(webCam->frontCameraDevice.name, webCam->backCameraDevice.name);
    // The front camera is the one shown at the start.
    EXPECT_EQ(webCam->activeCameraTexture, webCam->frontCameraTexture);
    EXPECT_EQ(webCam->activeCameraDevice.name, CameraDevice::List().front().name);
    EXPECT_EQ(webCam->image->texture, webCam->frontCameraTexture);
    const WebCamTexture& front = *webCam->frontCameraTexture;
    // Both sides are cast before dividing, since integer division would turn a ratio like 1280 /
    // 720 into 1.
    EXPECT_FLOAT_EQ(webCam->imageFitter->aspectRatio,
                    static_cast<float>(front.width()) / static_cast<float>(front.height()));

    webCam->SwitchCamera();
    // Front and back keep separate textures even when they share one device. The switch must stop
    // the old one before the pair can be told apart by isPlaying().
    EXPECT_FALSE(webCam->frontCameraTexture->isPlaying());
    EXPECT_TRUE(webCam->backCameraTexture->isPlaying());
    // The name matches the front camera because both roles hold the same device, so it says
    // nothing about which is active; the textures do.
    EXPECT_EQ(webCam->activeCameraDevice.name, webCam->frontCameraDevice.name);
    // The second switch returns to the first texture and has to start it again, as the first
    // switch stopped it.
    webCam->SwitchCamera();
    EXPECT_EQ(webCam->activeCameraTexture, webCam->frontCameraTexture);
    EXPECT_TRUE(webCam->frontCameraTexture->isPlaying());
}

TEST_F(CameraPrototypesTest, TheVideoCameraStreamsOntoTheRendererOnlyWithACameraPermission) {
    SceneObject* object = SceneObject::Create("Screen");
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = std::make_shared<Material>();
    VideoCameraController* controller = object->AddComponent<VideoCameraController>();
    controller->targetRenderer = renderer;
    StepFrames(4);
    // Whether permission is granted depends on the machine, so the expected outcome is taken from
    // the same query and either branch may run.
    const bool granted = Permissions::HasUserAuthorizedPermission(Permissions::kCamera);
    // The camera's name is logged with or without permission.
    EXPECT_TRUE(Logged("Name: " + CameraDevice::List().front().name));
    EXPECT_EQ(controller->foundVideoCamera, granted);
    EXPECT_TRUE(Logged(granted ? "webcam found" : "webcam not found"));
    if (granted) {
        ASSERT_NE(controller->cameraTexture(), nullptr);
        EXPECT_EQ(renderer->material().mainTexture, controller->cameraTexture());
        EXPECT_TRUE(Logged("Microphone"));
    } else {
        EXPECT_EQ(controller->cameraTexture(), nullptr);
        // Without permission the controller does not get as far as the microphone.
        EXPECT_FALSE(Logged("Microphone"));
    }
}

// A screen size to turn to, with the shape and the number of layout changes expected from a
// 360x640 start.
struct TurnCase {
    int width;
    int height;
    bool landscapeAfter;
    long presetsApplied;
};

void PrintTo(const TurnCase& turn, std::ostream* out) { *out << turn.width << "x" << turn.height; }

// Also serves a plain TEST_F below, which must not call GetParam(), since no parameter is set
// there.
class RecordButtonLayoutTest : public CameraPrototypesTest, public ::testing::WithParamInterface<TurnCase> {
protected:
    // Fills in the landscape preset alone. The portrait one keeps its defaults, which is why the
    // tests can compare against an empty RectTransformPreset.
    RecordButtonDeviceOrientationHelper* NewHelper() {
        RectTransform& rect = NewUiObject("RecordButton");
        auto* helper = rect.sceneObject().AddComponent<RecordButtonDeviceOrientationHelper>();
        helper->landscapePreset.pivot = {0.0f, 0.0f};
        helper->landscapePreset.anchorMin = {1.0f, 0.0f};
        helper->landscapePreset.anchorMax = {1.0f, 0.0f};
        helper->landscapePreset.sizeDelta = {80.0f, 80.0f};
        helper->landscapePreset.position = {-60.0f, 60.0f, 0.0f};
        helper->landscapePreset.scale = glm::vec3(1.5f);
        return helper;
    }
    // Counts log lines that are exactly "turn", one for each layout applied.
    long Turns() const { return std::count(logLines.begin(), logLines.end(), "turn"); }
};

TEST_P(RecordButtonLayoutTest, TheButtonTakesTheLayoutOfTheScreensShape) {
    Screen::SetSize(360, 640);
    RecordButtonDeviceOrientationHelper* helper = NewHelper();
    // Lets the helper settle on the portrait screen first, so that the new size counts as a
    // change.
    StepFrames(1);
    Screen::SetSize(GetParam().width, GetParam().height);
    StepFrames(2);
    EXPECT_EQ(helper->isLandscape, GetParam().landscapeAfter);
    EXPECT_EQ(Turns(), GetParam().presetsApplied);
    const RectTransform& rect = *helper->GetComponent<RectTransform>();
    // When the screen stays portrait no preset is applied, so this also relies on a new UI object
    // starting out with the preset's default values.
    const RectTransformPreset& expected = GetParam().landscapeAfter ? helper->landscapePreset : RectTransformPreset{};
    EXPECT_EQ(rect.pivot, expected.pivot);
    EXPECT_EQ(rect.anchorMin, expected.anchorMin);
    EXPECT_EQ(rect.sizeDelta, expected.sizeDelta);
    // The preset's position has three parts, but the anchored position takes x and y: -60 and 60
    // in landscape.
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(expected.position));
    EXPECT_EQ(helper->transform().localScale(), expected.scale);
}

// 640x360 is wider than high and turns once. 500x500 counts as portrait, so a square screen
// changes nothing, and 300x700 was portrait already.
INSTANTIATE_TEST_SUITE_P(Turns, RecordButtonLayoutTest,
                         ::testing::Values(TurnCase{640, 360, true, 1}, TurnCase{500, 500, false, 0},
                                           TurnCase{300, 700, false, 0}));

TEST_F(RecordButtonLayoutTest, AStreamStartAppliesThePortraitLayoutOnce) {
    Screen::SetSize(360, 640);
    RecordButtonDeviceOrientationHelper* helper = NewHelper();
    ASSERT_TRUE(ActiveWebCam::StartWebCamStream(PatternCamera()));
    StepFrames(3);
    // The screen never changes shape here, and a portrait screen alone gives no turn (see 300x700
    // above), so the one counted comes from the stream's start.
    EXPECT_EQ(Turns(), 1);
    EXPECT_FALSE(helper->isLandscape);
}

}  // namespace
