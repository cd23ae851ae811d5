/*
 * Builds a screen that shows camera pictures in two ways, side by side under one screen canvas.
 * The left half feeds a raw image fitted inside a frame, with a button that asks its component for
 * the other camera. The right half puts the picture on the material of a quad, seen through a
 * camera the scene makes for itself. In both halves the component is added first and its targets
 * are assigned straight after.
 */
#include "scenes/app/CameraPrototypesScene.h"

#include "capture/DeviceWebCam.h"
#include "capture/VideoCameraController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/parts/SceneParts.h"
#include "scenes/parts/Widgets.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using widgets::Box;

// The left half: the switcher's image, fitted to the camera's shape, and the button that switches.
void AddSwitcher(engine::Transform& canvas) {
    widgets::Label("SwitcherTitle", canvas, Box::Centered({560.0f, 40.0f}, {-320.0f, 270.0f}), "Front and back camera");
    engine::RectTransform& frame =
        widgets::Image("ImageParent", canvas, Box::Centered({560.0f, 400.0f}, {-320.0f, 30.0f}), widgets::kPanelColor)
            .rectTransform();
    // The image is a child of the frame, so the fitter keeps the whole picture inside 560 by 400:
    // a 16:9 picture comes out 560 by 315, with the frame's colour showing above and below.
    SceneObject& image = widgets::Element("Image", frame.transform(), Box::Fill()).sceneObject();
    auto* fitter = image.AddComponent<engine::AspectRatioFitter>();
    fitter->aspectMode = engine::AspectRatioFitter::AspectMode::FitInParent;
    auto* switcher = canvas.sceneObject().AddComponent<DeviceWebCam>();
    switcher->image = image.AddComponent<engine::RawImage>();
    switcher->imageParent = &frame;
    switcher->imageFitter = fitter;
    widgets::TextButton("SwitchCameraButton", canvas, Box::Centered({260.0f, 56.0f}, {-320.0f, -220.0f}),
                        "Switch camera")
        .onClick.Subscribe(*switcher, [switcher] { switcher->SwitchCamera(); });
}

// The right half: a panel in the 3D view whose material shows the default camera.
void AddCameraPanel(engine::Transform& canvas) {
    widgets::Label("PanelTitle", canvas, Box::Centered({560.0f, 40.0f}, {320.0f, 270.0f}), "Camera on a 3D panel");
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    SceneParts::LookAt(cameraObject->transform(), {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.05f, 0.06f, 0.08f, 1.0f};
    SceneObject& panel = engine::PrimitiveObject::Create(engine::PrimitiveType::Quad, "CameraPanel", glm::vec4(1.0f));
    // The camera looks along z through x = 0, so x = 5 moves the panel into the half under its
    // title; the scale of 8 by 4.5 gives it a 16:9 shape.
    panel.transform().SetPosition({5.0f, 0.3f, 0.0f});
    panel.transform().SetLocalScale({8.0f, 4.5f, 1.0f});
    auto* renderer = panel.GetComponent<engine::MeshRenderer>();
    // Unlit, the picture keeps its own brightness whatever the lighting, and the white base colour
    // given above leaves it untinted.
    renderer->material().unlit = true;
    renderer->castShadows = false;
    panel.AddComponent<VideoCameraController>()->targetRenderer = renderer;
}

void BuildCameraPrototypesScene(engine::Scene& scene) {
    BuildInterfaceLayer(scene);
    SceneObject* root = SceneObject::Create("CameraPrototypes");
    widgets::ScreenCanvas(*root, 0);
    AddSwitcher(root->transform());
    AddCameraPanel(root->transform());
}

}  // namespace

void OpenCameraPrototypes() {
    // The load knows the scene by its name alone, so the builder has to be registered first.
    engine::SceneRegistry::Add(cameraPrototypesSceneName, BuildCameraPrototypesScene);
    engine::SceneManager::LoadScene(cameraPrototypesSceneName);
}

}  // namespace quorrix
