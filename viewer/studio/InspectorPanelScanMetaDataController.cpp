/*
 * Shows the scan's record in the inspector panel and offers its editing controls to users who may
 * edit it. ApplyScanMetaData reads the record from the bridge, stores the edit permission, and
 * then fills the labels and switches the controls according to it. Privacy clicks go to
 * PlaybackController, which also receives the two privacy labels at start. Making a public upload
 * private first passes through a warning prompt.
 */
#include "viewer/studio/InspectorPanelScanMetaDataController.h"

#include "bridge/CommunicationWithNative.h"
#include "common/Extensions.h"
#include "overlays/ModalCanvas.h"
#include "ui/RichText.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {
namespace {

constexpr int kValueLabelLength = 32;
constexpr float kTitleMinHeight = 57.33f;

void SetActiveIfPresent(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetTextIfPresent(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// Returns a pointer into the bridge's own record, or null without a bridge. Callers fetch it anew
// and test it instead of keeping it.
const ViewerSettings* CurrentSettings() {
    const CommunicationWithNative* bridge = engine::FindObjectOfType<CommunicationWithNative>();
    return bridge ? &bridge->viewerSettings() : nullptr;
}

}  // namespace

std::string InspectorPanelScanMetaDataController::PrivacyLabelText(bool isPublic, bool underlined) {
    const std::string text = isPublic ? "Public" : "Private";
    // The underline marks the value as one the user can change; callers pass the edit permission
    // for it.
    return underlined ? RichText::UnderlineText(text) : text;
}

std::string InspectorPanelScanMetaDataController::PrivacyPromptBody() {
    std::string body;
    for (const char* item : {"Anyone with a link to this preview will lose access.",
                             "If this preview was posted to Twitter or to another website using an embed code, your "
                             "content will no longer play in that post.",
                             "Anyone accessing the URL will see a deactivated preview.",
                             "If your preview was indexed by search engines, its URL and content might remain "
                             "discoverable."}) {
        // The blank line goes in front of each item but the first, so the text neither starts nor
        // ends with one.
        if (!body.empty()) body += "\n\n";
        // Starting from a std::string makes the joins legal, since two plain character pointers
        // cannot be added. The indent keeps wrapped lines clear of the bullet.
        body += std::string("\u2022<indent=6%>") + item + "</indent>";
    }
    return body;
}

std::string InspectorPanelScanMetaDataController::AbbreviateIfTooLong(const std::string& text, int maxChar) {
    return Extensions::AbbreviateIfTooLong(text, maxChar);
}

void InspectorPanelScanMetaDataController::OnStart() {
    if (PlaybackController* controller = PlaybackController::instance())
        controller->SetLabelReferences(labelShareablePrivacy_Value.get(), labelExplorePrivacy_Value.get());
}

void InspectorPanelScanMetaDataController::ApplyScanMetaData() {
    const ViewerSettings* settings = CurrentSettings();
    if (!settings) return;
    // Both edit panels are closed first, so applying a record ends an edit that was still open.
    SetActiveIfPresent(editTitlePanel, false);
    SetActiveIfPresent(editDescriptionPanel, false);
    if (nameDisplayLayooutElement) nameDisplayLayooutElement->minHeight = kTitleMinHeight;
    // Must be set before the three calls below, which read it to choose the underline and the
    // controls.
    userCanEditScanMetaData = settings->userCanEditScanMetaData();
    SetLabelExplorePrivacyValue();
    SetLabelUploadPrivacyValue();
    ToggleEditingFeaturesBasedOnIsUsersScan();

    // The input gets the full title, without raising its change event, while the label below is
    // cut to 32.
    if (scanNameInputField) scanNameInputField->SetTextWithoutNotify(settings->scanTitle);
    SetTextIfPresent(labelScanTitle_Value, AbbreviateIfTooLong(settings->scanTitle, kValueLabelLength));
    SetTextIfPresent(labelAppliedAI_Value, settings->aiversion);
    SetTextIfPresent(labelCurrentAI_Value, settings->latestaiversion);
    SetTextIfPresent(labelRelatedScans_Value, settings->relatedscans);
    SetTextIfPresent(labelDate_Value, settings->date);
    SetTextIfPresent(labelDevice_Value, settings->device);
    SetTextIfPresent(labelFile_Value, settings->filename);
    SetTextIfPresent(labelDuration_Value, settings->playtime);
    SetTextIfPresent(labelFPSRate_Value, settings->fps);
    SetTextIfPresent(labelFrames_Value, settings->framecount);
    // A width of 1920 and a height of 1080 read as 1920 x 1080.
    SetTextIfPresent(labelResolution_Value, settings->videowidth + " x " + settings->videoheight);
    SetTextIfPresent(labelDescription_Value, settings->scanDescription);
}

// Uses the permission stored by the last ApplyScanMetaData, so a call before that shows the value
// without an underline, as for a reader.
void InspectorPanelScanMetaDataController::SetLabelUploadPrivacyValue() {
    if (const ViewerSettings* settings = CurrentSettings())
        SetTextIfPresent(labelShareablePrivacy_Value,
                         PrivacyLabelText(settings->uploadSharablePrivacyIsPublic(), userCanEditScanMetaData));
}

void InspectorPanelScanMetaDataController::SetLabelExplorePrivacyValue() {
    if (const ViewerSettings* settings = CurrentSettings())
        SetTextIfPresent(labelExplorePrivacy_Value,
                         PrivacyLabelText(settings->exploreChannelPrivacyIsPublic(), userCanEditScanMetaData));
}

// Applies the stored permission to the controls. The title and description buttons stay in place
// and merely stop reacting, while the pen icons, the delete button and the privacy controls
// disappear for users who may not edit.
void InspectorPanelScanMetaDataController::ToggleEditingFeaturesBasedOnIsUsersScan() {
    const bool author = userCanEditScanMetaData;
    if (buttonEditScanName) buttonEditScanName->interactable = author;
    SetActiveIfPresent(editTitlePenIcon, author);
    SetActiveIfPresent(editDescriptionPenIcon, author);
    SetActiveIfPresent(deleteButtonPanel, author);
    if (author) {
        // An author sees the description panel even when it is empty, since a first description is
        // entered there.
        SetActiveIfPresent(descriptionPanel, true);
        if (labelShareablePrivacy_Value)
            labelShareablePrivacy_Value->text = RichText::UnderlineText(labelShareablePrivacy_Value->text);
    } else {
        const ViewerSettings* settings = CurrentSettings();
        // Other users see the panel when there is a description to read; an empty one, or no
        // record, hides it.
        SetActiveIfPresent(descriptionPanel, settings && !settings->scanDescription.empty());
    }
    if (buttonEditUploadPrivacy) buttonEditUploadPrivacy->sceneObject().SetActive(author);
    if (buttonEditExplorePrivacy) buttonEditExplorePrivacy->sceneObject().SetActive(author);
    SetActiveIfPresent(privacyPanel, author);
    if (buttonEditDescription) buttonEditDescription->interactable = author;
}

void InspectorPanelScanMetaDataController::ButtonClickHandlerToggleUploadPrivacy() {
    const ViewerSettings* settings = CurrentSettings();
    PlaybackController* controller = PlaybackController::instance();
    if (!settings || !controller) return;
    // Going from private to public takes nothing away from anyone, so it needs no prompt.
    if (!settings->uploadSharablePrivacyIsPublic()) {
        controller->ToggleUploadPrivacy(true);
        return;
    }
    // Reached when the upload is public. The change waits for the user's answer, and the callback
    // uses this panel through a plain this, so the panel has to be alive when it runs.
    ModalCanvas::Instance().ShowPrivacyWarningPrompt(
        privacyPromptHeader, PrivacyPromptBody(), privacyPromptYes, privacyPromptCancel,
        [this](engine::SceneObject* target) { ToggleUploadPrivacyByUserDoItAfterPrompt(target); }, &sceneObject());
}

void InspectorPanelScanMetaDataController::ToggleUploadPrivacyByUserDoItAfterPrompt(engine::SceneObject*) {
    // The same true is passed here as when a private upload is made public, so the argument is not
    // the wanted visibility.
    if (PlaybackController* controller = PlaybackController::instance()) controller->ToggleUploadPrivacy(true);
}

// The explore setting is toggled without a prompt in both directions.
void InspectorPanelScanMetaDataController::ButtonClickHandlerToggleExplorePrivacy() {
    if (PlaybackController* controller = PlaybackController::instance()) controller->ToggleExplorePrivacy(true);
}

}  // namespace quorrix
