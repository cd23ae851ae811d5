#pragma once

#include <memory>
#include <string>

#include "bridge/ViewerSettings.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace quorrix {

class ButtonStateHandler;

// The studio's bottom panel: the transport row, the scan's info and its social row, which slide open (info
// and social under the raised transport) and closed (the transport alone at the bottom), and what the
// transport and the camera buttons reach in it (scene data).
class BottomPanelReferences : public engine::Behaviour {
public:
    static constexpr float kSlideTime = 0.65f;
    static constexpr std::size_t kTitleLength = 14;

    engine::Ref<engine::Text> labelTime;
    engine::Ref<engine::Text> labelUsername;
    engine::Ref<engine::Text> labelScanTitle;
    engine::Ref<engine::Text> labelViewsCount;
    engine::Ref<engine::Text> labelLikesCount;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> ScanWarningsButton;
    engine::Ref<engine::Button> toggleBottomInfoButton;
    engine::Ref<engine::Slider> videoSlider;
    engine::Ref<ButtonStateHandler> buttonStateHandler;

    // The panel's top edge (the cameras' viewports end there) and the three rows that slide.
    engine::Ref<engine::RectTransform> topPointOfBottomPanelRect;
    engine::Ref<engine::RectTransform> playerControls;
    engine::Ref<engine::RectTransform> infoPanel;
    engine::Ref<engine::RectTransform> socialPanel;

    engine::Ref<engine::UiImage> toggleBottomInfoButtonImage;
    engine::Ref<engine::UiImage> likeButtonImage;
    std::shared_ptr<engine::Sprite> toggleBottomInfoDisabled;
    std::shared_ptr<engine::Sprite> toggleBottomInfoEnabled;

    // The camera mode: the button that opens the mode panel, the panel with its two buttons, and the two
    // labels that tell the mode.
    engine::Ref<engine::SceneObject> buttonCameraSettings;
    engine::Ref<engine::SceneObject> camButtons;
    engine::Ref<engine::SceneObject> buttonAnim;
    engine::Ref<engine::SceneObject> buttonManual;
    engine::Ref<engine::SceneObject> labelAnim;
    engine::Ref<engine::SceneObject> labelManu;
    engine::Ref<engine::SceneObject> panelManualCamModeInstructionDesktop;
    engine::Ref<engine::SceneObject> panelManualCamModeInstructionMobile;

    // The rows' heights when open (read when the panel is made) and the heights they slide to.
    float bottomControlsPanelTargetY = 0.0f;
    float bottomSocialPanelTargetY = 0.0f;
    float bottomInfoPanelTargetY = 0.0f;
    float initControlsPanelY = 0.0f;
    float initSocialPanelY = 0.0f;
    float initInfoPanelY = 0.0f;
    // -1: that row is not sliding.
    int bottomPlayerControlsMoveTweenId = -1;
    int bottomInfosMoveTweenId = -1;
    int bottomSocialMoveTweenId = -1;

    void SetInfo(const ViewerSettings& settings);
    // Slides open when both flags are set, else closed; writes the controller's open and moving flags.
    void HandleBottomInfoPanelToggling(bool enabled, bool toggledOnByUser, bool& isOpen, bool& isMoving);

protected:
    void OnCreate() override;
};

}  // namespace quorrix
