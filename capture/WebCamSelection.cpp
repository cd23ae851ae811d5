/*
 * Opens and closes the camera drop-down and passes the picked row's index on through the static
 * OnWebCamChanged event. Opening reads the devices into WebCamController::WebCamDevices and adds
 * one option per device in the same order, so an option index doubles as an index into that list;
 * sorting or filtering only one of them would break this.
 */
#include "capture/WebCamSelection.h"

#include "capture/ActiveWebCam.h"
#include "capture/WebCamController.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Dropdown.h"

#include <algorithm>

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
        // With no devices, this row's index 0 matches nothing in WebCamDevices.
        names.push_back("No camera device found");
    }
    dropdown->AddOptions(names);
    // The list opens on the camera in use, so choosing another one always restarts the preview.
    if (ActiveWebCam::HasInstance()) {
        const engine::CameraDevice& running = ActiveWebCam::Instance().Device;
        const auto& devices = WebCamController::WebCamDevices;
        const auto same = std::find_if(devices.begin(), devices.end(), [&running](const engine::CameraDevice& device) {
            return device.kind == running.kind && device.path == running.path && device.name == running.name;
        });
        // The offset is the option index: a match on the third device selects 2. Setting it
        // without notifying keeps the mere opening of the list from raising OnWebCamChanged.
        if (same != devices.end()) dropdown->SetValueWithoutNotify(static_cast<int>(same - devices.begin()));
    }
}

void WebCamSelection::DropdownValueChanged(const engine::Dropdown& changed) { OnWebCamChanged.Invoke(changed.value()); }

}  // namespace quorrix
