/*
 * Redirects the two virtual steps of the label editor to the scan's description, while opening,
 * cancelling and saving stay in the base class.
 */
#include "viewer/studio/ExpandingEditableLabel_Description.h"

#include "bridge/CommunicationWithNative.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

void ExpandingEditableLabel_Description::TriggerSaveEdit(const std::string& text, engine::InputField* input,
                                                        engine::Text* label) {
    if (PlaybackController* controller = PlaybackController::instance())
        controller->EditScanDescription(text, input, label);
}

void ExpandingEditableLabel_Description::PopulateInputLabelValue() {
    const CommunicationWithNative* bridge = engine::FindObjectOfType<CommunicationWithNative>();
    // Read afresh at each opening, so an edit that was cancelled earlier does not come back.
    if (bridge && labelInputField) labelInputField->SetText(bridge->viewerSettings().scanDescription);
}

}  // namespace quorrix
