#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Dropdown;
}

namespace quorrix {

// The drop-down list of camera devices; a choice restarts the live camera on that device.
class WebCamSelection : public engine::Behaviour {
public:
    using WebCamSelectionAction = engine::Event<int>;
    static inline WebCamSelectionAction OnWebCamChanged;

    // Scene data.
    engine::Ref<engine::SceneObject> mobileButton;
    engine::Ref<engine::SceneObject> desktopButton;
    engine::Ref<engine::Dropdown> dropdown;

    // The camera-choice button: closes an open list, else reads the devices again and opens it.
    void UpdateWebCamOptions();
    void DropdownValueChanged(const engine::Dropdown& changed);

protected:
    void OnCreate() override;
};

}  // namespace quorrix
