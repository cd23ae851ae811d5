#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace quorrix {

class ButtonStateHandler;

// The studio's bottom panel: what the transport and the camera buttons reach in it (scene data).
class BottomPanelReferences : public engine::Behaviour {
public:
    engine::Ref<engine::Text> labelTime;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Slider> videoSlider;
    engine::Ref<ButtonStateHandler> buttonStateHandler;

    // The camera mode: the button that opens the mode panel, the panel with its two buttons, and the two
    // labels that tell the mode.
    engine::Ref<engine::SceneObject> buttonCameraSettings;
    engine::Ref<engine::SceneObject> camButtons;
    engine::Ref<engine::SceneObject> buttonAnim;
    engine::Ref<engine::SceneObject> buttonManual;
    engine::Ref<engine::SceneObject> labelAnim;
    engine::Ref<engine::SceneObject> labelManu;
    engine::Ref<engine::SceneObject> panelManualCamModeInstructionMobile;
};

}  // namespace quorrix
