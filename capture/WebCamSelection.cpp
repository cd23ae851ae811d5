#include "capture/WebCamSelection.h"

#include "capture/WebCamController.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Dropdown.h"

namespace quorrix {

void WebCamSelection::OnCreate() {
    if (mobileButton) mobileButton->SetActive(true);
    if (desktopButton) desktopButton->SetActive(false);
    if (dropdown) dropdown->onValueChanged.Subscribe(*this, [this](int) { DropdownValueChanged(*dropdown); });
}

void WebCamSelection::UpdateWebCamOptions() {
    if (!dropdown) return;
    engine::SceneObject& list = dropdown->sceneObject();
    if (list.activeSelf()) {
        list.SetActive(false);
        return;
    }
    list.SetActive(true);
    WebCamController::WebCamDevices = engine::CameraDevice::List();
    dropdown->ClearOptions();
    std::vector<std::string> names;
    for (const engine::CameraDevice& device : WebCamController::WebCamDevices) names.push_back(device.name);
    if (names.empty()) {
        engine::Log::Info("No devices cameras found");
        names.push_back("No camera device found");
    }
    dropdown->AddOptions(names);
}

void WebCamSelection::DropdownValueChanged(const engine::Dropdown& changed) { OnWebCamChanged.Invoke(changed.value()); }

}  // namespace quorrix
