/*
 * Shows and hides the modal panels, each show or hide pairing a panel's own transition with a fade
 * of the one shared background. The fades meet in StartBackgroundFade, which stops the running
 * background routine before starting the next, so the latest request wins. Prompts and the
 * progress panel also attach the caller's callback to a button and keep its listener id, so that
 * the next call can replace it. The notice runs as a routine that shows, waits and hides by
 * itself.
 */
#include "overlays/ModalCanvas.h"

#include "overlays/CanvasGroupSlider.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <glm/common.hpp>

namespace quorrix {
namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}

void In(const engine::Ref<CanvasGroupSlider>& panel) {
    if (CanvasGroupSlider* p = panel.get()) p->TransitionToActive();
}

void Out(const engine::Ref<CanvasGroupSlider>& panel) {
    if (CanvasGroupSlider* p = panel.get()) p->TransitionToInactive();
}

void ShowObject(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.get()) b->sceneObject().SetActive(shown);
}

// An index past the last child gives a null Ref, which the helpers above skip, so an incomplete
// hierarchy leaves gaps instead of failing.
template <class T>
engine::Ref<T> ChildComponent(const engine::Transform& parent, std::size_t index) {
    if (index >= parent.childCount()) return nullptr;
    return parent.GetChild(index)->sceneObject().GetComponent<T>();
}

const engine::Transform* Child(const engine::Transform& parent, std::size_t index) {
    return index < parent.childCount() ? parent.GetChild(index) : nullptr;
}

}  // namespace

void ModalCanvas::OnCreate() {
    if (!RegisterInstance()) return;
    // Read once, before any fade starts, because the fades overwrite the image's colour and need
    // the original as their full value. Without an image the default of black at alpha 0.5 stays.
    if (const engine::UiImage* image = background.get()) backgroundColor_ = image->color;
}

// Swaps the action behind a prompt's yes button. The listener argument is both input and output:
// it holds the id added by the previous call, or 0 for none, and receives the new one. Without the
// swap, one click would also run the actions of earlier prompts. A null action removes the old one
// and adds nothing.
void ModalCanvas::SetPromptAction(engine::Button* yesButton, int& listener, PromptAction action,
                                  engine::SceneObject* target) {
    if (!yesButton) return;
    // Only what earlier calls added goes; the scene's own wiring of the button stays.
    if (listener != 0) yesButton->onClick.Unsubscribe(listener);
    listener = 0;
    if (!action) return;
    // The target is kept as a Ref and resolved at the click, which may come long after this call.
    engine::Ref<engine::SceneObject> targetRef = target;
    listener = yesButton->onClick.Subscribe([action = std::move(action), targetRef] { action(targetRef.get()); });
}

// Returns at once; the answer arrives through promptYesAction when the yes button is clicked. A
// later call replaces the texts and the action of a prompt still open, as there is no queue.
void ModalCanvas::ShowPrompt(const std::string& header, const std::string& description, PromptAction promptYesAction,
                             engine::SceneObject* actionTargetGO) {
    ShowObject(fullscreenCloseButton, true);
    SetText(promptMessageHeader, header);
    SetText(promptMessageDescription, description);
    In(yesNoPromptPanel);
    FadeBackgroundIn(yesNoPromptPanel.get());
    SetPromptAction(promptYesButton.get(), promptListener_, std::move(promptYesAction), actionTargetGO);
}

// Works like ShowPrompt but on its own panel and with its own listener id, so setting an action
// here leaves the one on the plain prompt in place.
void ModalCanvas::ShowPrivacyWarningPrompt(const std::string& header, const std::string& description,
                                           const std::string& yesButtonLabelText,
                                           const std::string& cancelButtonLabelText, PromptAction promptYesAction,
                                           engine::SceneObject* actionTargetGO) {
    ShowObject(fullscreenCloseButton, true);
    SetText(privacypromptMessageHeader, header);
    SetText(privacypromptMessageDescription, description);
    In(privacyyesNoPromptPanel);
    FadeBackgroundIn(privacyyesNoPromptPanel.get());
    SetPromptAction(privacypromptYesButton.get(), privacyPromptListener_, std::move(promptYesAction), actionTargetGO);
    SetText(privacyyesButtonLabel, yesButtonLabelText);
    SetText(privacycancelButtonLabel, cancelButtonLabelText);
}

void ModalCanvas::ShowMessage(const std::string& header, const std::string& description, bool useFullscreenButton) {
    ShowObject(fullscreenCloseButton, useFullscreenButton);
    SetText(messageHeader, header);
    SetText(messageDescription, description);
    In(message);
    FadeBackgroundIn(message.get());
}

void ModalCanvas::HideMessage() {
    ShowObject(fullscreenCloseButton, false);
    Out(message);
    FadeBackgroundOut(message.get());
}

void ModalCanvas::ShowLoading() {
    In(loading);
    FadeBackgroundIn(loading.get());
}

void ModalCanvas::HideLoading() {
    Out(loading);
    FadeBackgroundOut(loading.get());
}

void ModalCanvas::ShowLoadingWithDescription(const std::string& description) {
    SetText(loadingDescription, description);
    In(loadingWithDescription);
    FadeBackgroundIn(loading.get());
}

void ModalCanvas::HideLoadingWithDescription() {
    Out(loadingWithDescription);
    FadeBackgroundOut(loading.get());
}

// A null callback also hides the cancel button and drops the listener of an earlier cancellable
// run.
void ModalCanvas::ShowProgress(const std::string& header) { ShowProgress(header, nullptr); }

void ModalCanvas::ShowProgress(const std::string& header, std::function<void()> onCancel) {
    if (engine::Button* cancel = progressCancelButton.get()) {
        // Removes the previous run's callback first, so that cancelling this work does not cancel
        // the earlier one too.
        if (progressCancelListener_ != 0) cancel->onClick.Unsubscribe(progressCancelListener_);
        progressCancelListener_ = 0;
        cancel->sceneObject().SetActive(onCancel != nullptr);
        if (onCancel) {
            progressCancelListener_ = cancel->onClick.Subscribe([this, onCancel = std::move(onCancel)] {
                // The panel is hidden before the callback runs, so if onCancel opens another
                // panel, that panel's background fade comes last and wins.
                HideProgress();
                onCancel();
            });
        }
    }
    SetText(progressHeader, header);
    // Resets the bar before the panel appears, so it does not open at the value the previous run
    // reached.
    UpdateProgress(0.0f);
    In(progress);
    FadeBackgroundIn(progress.get());
}

void ModalCanvas::UpdateProgress(float value) {
    if (engine::Slider* bar = progressSlider.get()) bar->SetValue(value);
}

void ModalCanvas::HideProgress() {
    Out(progress);
    FadeBackgroundOut(loading.get());
}

void ModalCanvas::ShowPopupNotify(const std::string& description, float delayToHide,
                                  std::shared_ptr<engine::Sprite> sprite) {
    StartRoutine(PopupNotify(description, delayToHide, std::move(sprite)));
}

// The text and sprite are taken by value because the coroutine goes on after the caller's
// arguments are gone. A null sprite selects popupNotifyDefaultSprite, which also clears the icon
// left by an earlier notice.
engine::Routine ModalCanvas::PopupNotify(std::string description, float delayToHide,
                                         std::shared_ptr<engine::Sprite> sprite) {
    if (engine::UiImage* icon = popupNotifyImage.get()) icon->sprite = sprite ? sprite : popupNotifyDefaultSprite;
    SetText(popupNotifyDescription, description);
    In(popupNotify);
    FadeBackgroundIn(loading.get());
    co_await engine::WaitSeconds{delayToHide};
    Out(popupNotify);
    FadeBackgroundOut(loading.get());
}

// Starts from the clear form of backgroundColor_, even if the background is already visible. The
// colour must be set before StartBackgroundFade, because the routine takes the image's current
// colour as its origin.
void ModalCanvas::FadeBackgroundIn(const CanvasGroupSlider* timing) {
    engine::UiImage* image = background.get();
    if (!image) return;
    image->color = glm::vec4(glm::vec3(backgroundColor_), 0.0f);
    image->SetEnabled(false);
    image->SetEnabled(true);
    StartBackgroundFade(backgroundColor_, timing, true);
}

// Starts from the full backgroundColor_, even if a fade-in was only halfway, and ends with the
// image disabled.
void ModalCanvas::FadeBackgroundOut(const CanvasGroupSlider* timing) {
    engine::UiImage* image = background.get();
    if (!image) return;
    image->SetEnabled(true);
    image->color = backgroundColor_;
    StartBackgroundFade(glm::vec4(glm::vec3(backgroundColor_), 0.0f), timing, false);
}

// Stops the previous fade so that two routines never write the colour in turn. The curve and time
// come from the given panel; without one the fade is linear over 0.25 seconds.
void ModalCanvas::StartBackgroundFade(glm::vec4 target, const CanvasGroupSlider* timing, bool enabledAtEnd) {
    StopRoutine(backgroundRoutine_);
    const engine::AnimationCurve curve = timing ? timing->SlideCurve() : engine::AnimationCurve::Linear(0, 0, 1, 1);
    const float total = timing ? timing->SlideTime() : 0.25f;
    backgroundRoutine_ = StartRoutine(BackgroundFade(target, curve, total, enabledAtEnd));
}

engine::Routine ModalCanvas::BackgroundFade(glm::vec4 target, engine::AnimationCurve curve, float total,
                                            bool enabledAtEnd) {
    engine::Ref<engine::UiImage> image = background;
    const glm::vec4 origin = image ? image->color : target;
    float elapsed = 0.0f;
    while (elapsed < total) {
        elapsed += static_cast<float>(engine::Time::deltaTime());
        // Tested on every pass, since the image may have gone during the wait for the next frame.
        if (!image) co_return;
        // The clamp keeps the blend between the two colours when the curve overshoots or the last
        // step takes elapsed past total.
        image->color = glm::mix(origin, target, std::clamp(curve.Evaluate(elapsed / total), 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
    // Sets the exact end state whatever the curve's last value was. A total of zero skips the loop
    // and lands here directly. After a fade-out the image is disabled as well as clear.
    if (engine::UiImage* done = image.get()) {
        done->color = enabledAtEnd ? backgroundColor_ : glm::vec4(glm::vec3(backgroundColor_), 0.0f);
        done->SetEnabled(enabledAtEnd);
    }
    // Forgets the finished routine, so the next StartBackgroundFade has no old one to stop.
    backgroundRoutine_ = {};
}

// Depends on the order of the layer's children: background, close button, loading, progress,
// message, prompt, privacy prompt. Reordering them in the scene binds the wrong objects or null.
// The described loading panel, the notice and the progress cancel button are not filled here and
// must be set by hand.
void ModalCanvas::SetOwnReferences() {
    const engine::Transform& root = transform();
    background = ChildComponent<engine::UiImage>(root, 0);
    fullscreenCloseButton = ChildComponent<engine::Button>(root, 1);
    loading = ChildComponent<CanvasGroupSlider>(root, 2);
    progress = ChildComponent<CanvasGroupSlider>(root, 3);
    if (const engine::Transform* panel = Child(root, 3)) {
        progressHeader = ChildComponent<engine::Text>(*panel, 1);
        progressSlider = panel->sceneObject().GetComponentInChildren<engine::Slider>(true);
    }
    message = ChildComponent<CanvasGroupSlider>(root, 4);
    // The message texts sit one level deeper than those of the other panels, under the panel's
    // first child, so that child must exist before it is read.
    if (const engine::Transform* panel = Child(root, 4); panel && panel->childCount() > 0) {
        messageHeader = ChildComponent<engine::Text>(*panel->GetChild(0), 1);
        messageDescription = ChildComponent<engine::Text>(*panel->GetChild(0), 2);
    }
    yesNoPromptPanel = ChildComponent<CanvasGroupSlider>(root, 5);
    if (const engine::Transform* panel = Child(root, 5)) {
        promptMessageHeader = ChildComponent<engine::Text>(*panel, 1);
        promptMessageDescription = ChildComponent<engine::Text>(*panel, 3);
        promptYesButton = ChildComponent<engine::Button>(*panel, 5);
    }
    privacyyesNoPromptPanel = ChildComponent<CanvasGroupSlider>(root, 6);
    if (const engine::Transform* panel = Child(root, 6)) {
        privacypromptMessageHeader = ChildComponent<engine::Text>(*panel, 1);
        privacypromptMessageDescription = ChildComponent<engine::Text>(*panel, 3);
        privacypromptYesButton = ChildComponent<engine::Button>(*panel, 5);
        // The labels are looked up beneath the buttons themselves: child 5 is yes, child 4 is
        // cancel.
        if (const engine::Transform* yes = Child(*panel, 5))
            privacyyesButtonLabel = yes->sceneObject().GetComponentInChildren<engine::Text>(true);
        if (const engine::Transform* cancel = Child(*panel, 4))
            privacycancelButtonLabel = cancel->sceneObject().GetComponentInChildren<engine::Text>(true);
    }
}

}  // namespace quorrix
