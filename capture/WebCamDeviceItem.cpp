/*
 * Finds a row's button, image and label among its children, then fills in the device name and
 * index.
 */
#include "capture/WebCamDeviceItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace quorrix {

void WebCamDeviceItem::OnCreate() {
    Button = sceneObject().GetComponentInChildren<engine::Button>(true);
    image = sceneObject().GetComponentInChildren<engine::UiImage>(true);
    text = sceneObject().GetComponentInChildren<engine::Text>(true);
}

void WebCamDeviceItem::Setup(const std::string& deviceName, int deviceIndex) {
    // The index is stored even when the row has no label.
    if (text) text->text = deviceName;
    Index = deviceIndex;
}

}  // namespace quorrix
