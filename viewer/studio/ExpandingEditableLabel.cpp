/*
 * Runs the in-place editing of a scan text from opening the input to handing the result on.
 * EnableLabelInputField shows the panel, fills the input and gives it the focus; cancel and save
 * both return through SetTitleToNonEditState. Where the text is read from and sent to is left to
 * two virtual methods, PopulateInputLabelValue and TriggerSaveEdit, which a subclass replaces.
 */
#include "viewer/studio/ExpandingEditableLabel.h"

#include "bridge/CommunicationWithNative.h"
#include "common/Extensions.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {
namespace {

constexpr int kValueLabelLength = 32;

}  // namespace

void ExpandingEditableLabel::OnEnable() {
    ToggleClearInputButtonAsNeeded();
    ToggleSaveButtonAsNeeded();
}

std::string ExpandingEditableLabel::AbbreviateIfTooLong(const std::string& text, int maxChar) {
    return Extensions::AbbreviateIfTooLong(text, maxChar);
}

// A missing input field counts as empty, which hides the clear button and disables the save
// button.
bool ExpandingEditableLabel::InputIsEmpty() const { return !labelInputField || labelInputField->text().empty(); }

void ExpandingEditableLabel::ButtonClickHandlerEditLabel() { EnableLabelInputField(); }

void ExpandingEditableLabel::EnableLabelInputField() {
    if (editLabelPanel) editLabelPanel->SetActive(true);
    if (labelDisplayLayoutElement) labelDisplayLayoutElement->minHeight = labelDisplayLayoutElementMinHeightWhileEditing;
    if (scrollViewInitializer) {
        if (scrollToForEditing == ScrollTo::Top) scrollViewInitializer->TriggerScrollToTop();
        else if (scrollToForEditing == ScrollTo::Bottom) scrollViewInitializer->TriggerScrollToBottom();
    }
    engine::Log::Info("Enable InputField()");
    if (labelInputField) {
        // The input's object is activated before it is filled and focused, because saving switches
        // it off.
        labelInputField->sceneObject().SetActive(true);
        PopulateInputLabelValue();
        if (engine::EventSystem* events = engine::EventSystem::current())
            events->SetSelectedGameObject(&labelInputField->sceneObject());
        labelInputField->ActivateInputField();
    }
    if (buttonEditLabel) buttonEditLabel->sceneObject().SetActive(false);
    // Runs after the fill, so both buttons match the text the input now holds.
    ToggleClearInputButtonAsNeeded();
    ToggleSaveButtonAsNeeded();
}

void ExpandingEditableLabel::InputOnValueChanged() {
    ToggleClearInputButtonAsNeeded();
    ToggleSaveButtonAsNeeded();
}

void ExpandingEditableLabel::ToggleClearInputButtonAsNeeded() {
    if (buttonClearInput) buttonClearInput->sceneObject().SetActive(!InputIsEmpty());
}

void ExpandingEditableLabel::ToggleSaveButtonAsNeeded() {
    // The save button stays visible and just stops reacting, unlike the clear button, which is
    // hidden.
    if (buttonSaveInput) buttonSaveInput->interactable = !InputIsEmpty();
}

void ExpandingEditableLabel::ButtonClickHandlerClearInput() { ClearInput(); }

void ExpandingEditableLabel::ClearInput() {
    if (!labelInputField) return;
    labelInputField->SetText("");
    // Clicking the clear button moves the selection away from the input; it is given back so the
    // user can go on typing.
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->SetSelectedGameObject(&labelInputField->sceneObject());
    labelInputField->ActivateInputField();
}

// The typed text is not reset here; the next opening replaces it with the value from the record.
void ExpandingEditableLabel::ButtonClickHandlerCancelEditLabel() { SetTitleToNonEditState(); }

void ExpandingEditableLabel::SetTitleToNonEditState() {
    if (editLabelPanel) editLabelPanel->SetActive(false);
    if (buttonEditLabel) buttonEditLabel->sceneObject().SetActive(true);
    if (labelDisplayLayoutElement)
        labelDisplayLayoutElement->minHeight = labelDisplayLayoutElementMinHeightWhileNotEditing;
}

void ExpandingEditableLabel::ButtonClickHandlerSaveEditedLabel(const std::string& text) {
    // An empty text is never sent: the save button stays off while the input is empty.
    if (text.empty()) return;
    // The cut to 32 is for display; TriggerSaveEdit below receives the full text.
    if (secondLabelDisplayValue) secondLabelDisplayValue->text = AbbreviateIfTooLong(text, kValueLabelLength);
    if (labelInputField) labelInputField->sceneObject().SetActive(false);
    if (buttonEditLabel) buttonEditLabel->sceneObject().SetActive(true);
    SetTitleToNonEditState();
    // Goes through the virtual method, so the same save click renames the scan here and edits the
    // description in the subclass. The input and the label are passed along for the controller to
    // use.
    TriggerSaveEdit(text, labelInputField.get(), labelDisplayValue.get());
}

void ExpandingEditableLabel::TriggerSaveEdit(const std::string& text, engine::InputField* input, engine::Text* label) {
    if (PlaybackController* controller = PlaybackController::instance()) controller->RenameScanName(text, input, label);
}

void ExpandingEditableLabel::PopulateInputLabelValue() {
    const CommunicationWithNative* bridge = engine::FindObjectOfType<CommunicationWithNative>();
    // Without a bridge the input keeps whatever text it had.
    if (bridge && labelInputField) labelInputField->SetText(bridge->viewerSettings().scanTitle);
}

}  // namespace quorrix
