#pragma once

#include "common/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {
class Button;
class Slider;
class Text;
class UiImage;
struct Sprite;
}  // namespace engine

namespace quorrix {

class CanvasGroupSlider;

// The modal layer over every screen: a dimmed background shared by its panels (prompts, messages, loading
// and progress indicators, short notices). Every show or hide fades the background with the timing of the
// panel it concerns; the last one decides. Missing references are skipped.
class ModalCanvas : public Singleton<ModalCanvas> {
public:
    using PromptAction = std::function<void(engine::SceneObject* actionTarget)>;

    // Scene data, one group per panel.

    // The dimmed background and the full-screen button that closes a message.
    engine::Ref<engine::UiImage> background;
    engine::Ref<engine::Button> fullscreenCloseButton;

    // The loading indicators, plain and with a description.
    engine::Ref<CanvasGroupSlider> loading;
    engine::Ref<CanvasGroupSlider> loadingWithDescription;
    engine::Ref<engine::Text> loadingDescription;

    // The short notice that hides itself.
    engine::Ref<CanvasGroupSlider> popupNotify;
    engine::Ref<engine::Text> popupNotifyDescription;
    engine::Ref<engine::UiImage> popupNotifyImage;
    std::shared_ptr<engine::Sprite> popupNotifyDefaultSprite;

    // The message.
    engine::Ref<CanvasGroupSlider> message;
    engine::Ref<engine::Text> messageHeader;
    engine::Ref<engine::Text> messageDescription;

    // The progress bar.
    engine::Ref<CanvasGroupSlider> progress;
    engine::Ref<engine::Text> progressHeader;
    engine::Ref<engine::Slider> progressSlider;
    // Shown only while the work in progress can be cancelled.
    engine::Ref<engine::Button> progressCancelButton;

    // The yes/no prompt.
    engine::Ref<CanvasGroupSlider> yesNoPromptPanel;
    engine::Ref<engine::Text> promptMessageHeader;
    engine::Ref<engine::Text> promptMessageDescription;
    engine::Ref<engine::Button> promptYesButton;

    // The privacy prompt, whose two buttons take their labels from the caller.
    engine::Ref<CanvasGroupSlider> privacyyesNoPromptPanel;
    engine::Ref<engine::Text> privacypromptMessageHeader;
    engine::Ref<engine::Text> privacypromptMessageDescription;
    engine::Ref<engine::Button> privacypromptYesButton;
    engine::Ref<engine::Text> privacyyesButtonLabel;
    engine::Ref<engine::Text> privacycancelButtonLabel;

    void ShowPrompt(const std::string& header, const std::string& description, PromptAction promptYesAction,
                    engine::SceneObject* actionTargetGO);
    void ShowPrivacyWarningPrompt(const std::string& header, const std::string& description,
                                  const std::string& yesButtonLabelText, const std::string& cancelButtonLabelText,
                                  PromptAction promptYesAction, engine::SceneObject* actionTargetGO);
    void ShowMessage(const std::string& header, const std::string& description, bool useFullscreenButton);
    void HideMessage();
    void ShowLoading();
    void HideLoading();
    void ShowLoadingWithDescription(const std::string& description);
    void HideLoadingWithDescription();
    void ShowProgress(const std::string& header);
    // With a cancel button that hides the panel and calls onCancel.
    void ShowProgress(const std::string& header, std::function<void()> onCancel);
    void UpdateProgress(float value);
    void HideProgress();
    void ShowPopupNotify(const std::string& description, float delayToHide,
                         std::shared_ptr<engine::Sprite> sprite = nullptr);
    // Fills the references from the layer's children by position (an editor aid).
    void SetOwnReferences();

    glm::vec4 backgroundColor() const { return backgroundColor_; }
    // With the given panel's timing; the scene's wiring of the prompts' buttons uses the fade-out.
    void FadeBackgroundIn(const CanvasGroupSlider* timing);
    void FadeBackgroundOut(const CanvasGroupSlider* timing);

protected:
    void OnCreate() override;

private:
    void StartBackgroundFade(glm::vec4 target, const CanvasGroupSlider* timing, bool enabledAtEnd);
    engine::Routine BackgroundFade(glm::vec4 target, engine::AnimationCurve curve, float total, bool enabledAtEnd);
    engine::Routine PopupNotify(std::string description, float delayToHide, std::shared_ptr<engine::Sprite> sprite);
    void SetPromptAction(engine::Button* yesButton, int& listener, PromptAction action, engine::SceneObject* target);

    engine::RoutineHandle backgroundRoutine_;
    glm::vec4 backgroundColor_{0.0f, 0.0f, 0.0f, 0.5f};
    int promptListener_ = 0;
    int privacyPromptListener_ = 0;
    int progressCancelListener_ = 0;
};

}  // namespace quorrix
