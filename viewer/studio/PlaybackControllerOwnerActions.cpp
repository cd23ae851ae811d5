// The playback controller's owner actions and their host answers, the share links and the FBX download.

#include "viewer/studio/BottomPanelReferences.h"
#include "viewer/studio/PlaybackController.h"

#include <cstdio>

#include "common/Extensions.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/WholeNumber.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/PercentEncoding.h"
#include "engine/os/SaveFileDialog.h"
#include "engine/os/UrlOpener.h"
#include "overlays/ModalCanvas.h"
#include "overlays/ShowErrorMessage.h"
#include "viewer/studio/InspectorPanelScanMetaDataController.h"
#include "viewer/studio/RecordAndShareControls.h"

namespace quorrix {
namespace {

// Limits passed to AbbreviateIfTooLong: this one for the value labels, the next for an input field
// refilled after a failed edit.
constexpr int kValueLabelLength = 32;
constexpr int kRefillLength = 35;

// Characters that cannot stand in a link become %XX; the link's own structure (scheme, path, query) stays,
// so an escaped link still opens.
std::string EscapeLinkText(const std::string& link) {
    // The percent sign is in the set, so a link that is already escaped passes unchanged: %20
    // stays %20 and does not become %2520.
    static constexpr std::string_view kAllowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
    std::string escaped;
    for (const char c : link) {
        if (kAllowed.find(c) != std::string_view::npos) {
            escaped += c;
            continue;
        }
        char hex[4];
        // Works byte by byte, so a space gives %20 and a two-byte UTF-8 letter gives two escapes,
        // such as %C3%A9. Without the cast to unsigned char, a byte above 7F could be negative and
        // print as eight hex digits, which the buffer would cut short.
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        escaped += hex;
    }
    return escaped;
}

void SetTextIfPresent(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

std::string PlaybackController::SupportText() const {
    return "The operation couldn't be completed. Email support for further help: " + supportEmail;
}

// The labels are only remembered here; AccessUpdateSuccess and ToggleExploreSuccess write to them
// once the host has answered, so they must be set before that to show the change.
void PlaybackController::SetLabelReferences(engine::Text* privacyLabel, engine::Text* exploreLabel) {
    scanPrivacy = privacyLabel;
    scanExplore = exploreLabel;
}

// ---- Title and description ----

void PlaybackController::RenameScanName(const std::string& text, engine::InputField* input, engine::Text* label) {
    // The field and label are kept because the answer arrives in a separate call,
    // RenameScanSuccess or RenameScanError, which takes no arguments. The stored title is not
    // changed until the success arrives.
    scanTitle = input;
    scanTitleValue = label;
    if (CommunicationWithNative* bridge = Bridge()) bridge->RenamScan(bridge->viewerSettings().scanId, text);
}

void PlaybackController::EditScanDescription(const std::string& text, engine::InputField* input, engine::Text* label) {
    scanDescription = input;
    scanDescriptionValue = label;
    if (CommunicationWithNative* bridge = Bridge()) bridge->EditScanDescription(bridge->viewerSettings().scanId, text);
}

void PlaybackController::RenameScanSuccess() {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge || !scanTitle) return;
    // The new title is taken from the input field. It has to be in the settings before SetInfo
    // below, which is given those settings to refresh the bottom panel.
    bridge->viewerSettings().scanTitle = scanTitle->text();
    SetTextIfPresent(scanTitleValue, Extensions::AbbreviateIfTooLong(scanTitle->text(), kValueLabelLength));
    if (BottomPanelReferences* panel = CurrentBottomPanel()) panel->SetInfo(bridge->viewerSettings());
}

void PlaybackController::RenameScanError() {
    if (CommunicationWithNative* bridge = Bridge()) {
        // The settings still hold the title from before the edit, since the new one is written
        // there only on success; the field and the label are put back from it.
        const std::string& title = bridge->viewerSettings().scanTitle;
        // Set without notifying, so that putting the old title back is not reported as another
        // edit.
        if (scanTitle) scanTitle->SetTextWithoutNotify(Extensions::AbbreviateIfTooLong(title, kRefillLength));
        SetTextIfPresent(scanTitleValue, Extensions::AbbreviateIfTooLong(title, kValueLabelLength));
    }
    ShowErrorMessage(SupportText());
}

void PlaybackController::EditScanDescriptionSuccess() {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge || !scanDescription) return;
    bridge->viewerSettings().scanDescription = scanDescription->text();
    SetTextIfPresent(scanDescriptionValue, Extensions::AbbreviateIfTooLong(scanDescription->text(), kValueLabelLength));
}

void PlaybackController::EditScanDescriptionError() {
    if (CommunicationWithNative* bridge = Bridge()) {
        const std::string& description = bridge->viewerSettings().scanDescription;
        if (scanDescription)
            scanDescription->SetTextWithoutNotify(Extensions::AbbreviateIfTooLong(description, kRefillLength));
        SetTextIfPresent(scanDescriptionValue, Extensions::AbbreviateIfTooLong(description, kValueLabelLength));
    }
    ShowErrorMessage(SupportText());
}

// ---- Upload privacy and explore listing ----

void PlaybackController::ToggleUploadPrivacy(bool isTriggeredByUserClick) {
    // Tells the success handler who began the change. True lets AccessUpdateSuccess send a
    // matching listing change; the follow-up sent by ToggleExploreSuccess passes false, so the two
    // handlers do not keep triggering each other.
    triggeredByUser = isTriggeredByUserClick;
    if (CommunicationWithNative* bridge = Bridge()) {
        const ViewerSettings& settings = bridge->viewerSettings();
        bridge->AccessUpdate(settings.scanId, !settings.uploadSharablePrivacyIsPublic());
    }
}

void PlaybackController::ToggleExplorePrivacy(bool isTriggeredByUserClick) {
    triggeredByUser = isTriggeredByUserClick;
    if (CommunicationWithNative* bridge = Bridge()) bridge->ToggleExplore(bridge->viewerSettings().scanId);
}

// Example: the user stops sharing a listed scan. is_public goes from 1 to 0 while the scan is
// still listed, so ToggleExplorePrivacy(false) is sent; its answer turns is_discovered from 1 to 0
// and, with triggeredByUser now false, sends nothing more.
void PlaybackController::AccessUpdateSuccess() {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge) return;
    ViewerSettings& settings = bridge->viewerSettings();
    // The answer carries no value, so the stored state is flipped, and one success must match one
    // request. The flip comes first because the label and the check below ask the settings for the
    // new state.
    settings.is_public = settings.uploadSharablePrivacyIsPublic() ? "0" : "1";
    SetTextIfPresent(scanPrivacy, InspectorPanelScanMetaDataController::PrivacyLabelText(
                                      settings.uploadSharablePrivacyIsPublic(), settings.userCanEditScanMetaData()));
    // A scan that is no longer shared cannot stay listed.
    if (triggeredByUser && !settings.uploadSharablePrivacyIsPublic() && settings.exploreChannelPrivacyIsPublic())
        ToggleExplorePrivacy(false);
}

void PlaybackController::ToggleExploreSuccess() {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge) return;
    ViewerSettings& settings = bridge->viewerSettings();
    settings.is_discovered = settings.is_discovered == "1" ? "0" : "1";
    SetTextIfPresent(scanExplore, InspectorPanelScanMetaDataController::PrivacyLabelText(
                                      settings.exploreChannelPrivacyIsPublic(), settings.userCanEditScanMetaData()));
    // A listed scan must be shared.
    if (triggeredByUser && settings.exploreChannelPrivacyIsPublic() && !settings.uploadSharablePrivacyIsPublic())
        ToggleUploadPrivacy(false);
}

// ---- Delete ----

void PlaybackController::ShowDeleteScanPrompt(engine::SceneObject* scanItem) {
    // The callback holds a plain this, so the controller must still exist when the prompt is
    // answered.
    ModalCanvas::Instance().ShowPrompt(
        "Delete Scan", "Are you sure you want to delete this scan permanently?",
        [this](engine::SceneObject* target) { DeleteScan(target); }, scanItem);
}

// The progress display stays up until DeleteScanSuccess or DeleteScanError takes it down. The scan
// is found by the id in the settings; the object passed in is not used.
void PlaybackController::DeleteScan(engine::SceneObject*) {
    ModalCanvas::Instance().ShowProgress("Deleting scan");
    if (CommunicationWithNative* bridge = Bridge()) bridge->DeleteScan(bridge->viewerSettings().scanId);
}

void PlaybackController::DeleteScanSuccess() {
    ModalCanvas::Instance().HideProgress();
    ButtonClickHandlerBackButton();
}

void PlaybackController::DeleteScanError() {
    ModalCanvas::Instance().HideProgress();
    ShowErrorMessage(SupportText());
}

void PlaybackController::OnDeleteScanRequestFailure(const ErrorResponse& error) { ShowErrorMessage(error.Text()); }

// ---- Like, settings panel, links ----

void PlaybackController::ButtonClickHandlerToggleScanSettingsPanel() {
    scanSettingsPanelEnabled = !scanSettingsPanelEnabled;
    if (ScanSettingsPanel) ScanSettingsPanel->SetActive(scanSettingsPanelEnabled);
    if (ScanSettingsPanelButtonImage)
        ScanSettingsPanelButtonImage->sprite =
            scanSettingsPanelEnabled ? ScanSettingsPanelButtonSpriteSelected : ScanSettingsPanelButtonSpriteNotSelected;
}

void PlaybackController::SetLikeButtonPressedLook(bool liked) {
    isPostLiked = liked;
    if (likeButtonImage) likeButtonImage->sprite = liked ? likeButtonToggledOnIcon : likeButtonToggledOffIcon;
}

void PlaybackController::ButtonClickHandlerToggleLike() {
    engine::Log::Info("ButtonClickHandlerToggleLike()");
    SetLikeButtonPressedLook(!isPostLiked);
    if (CommunicationWithNative* bridge = Bridge()) bridge->TogglePostLiked();
}

void PlaybackController::ButtonClickHandlerSharePost() {
    if (RecordAndShareControls* recorder = RecordAndShareControls::Find()) recorder->TriggerRecordAndShare();
}

void PlaybackController::ButtonClickHandlerShareTwitter() {
    // Of the four share links this is the one that is escaped before opening; the others are
    // opened as stored.
    OpenShareLink("ButtonClickHandlerShareTwitter()", "shareURLTwitter", &ViewerSettings::shareURLTwitter, true);
}

void PlaybackController::ButtonClickHandlerShareFB() {
    OpenShareLink("ButtonClickHandlerShareFB()", "shareURLFacebook", &ViewerSettings::shareURLFaceboo, false);
}

void PlaybackController::ButtonClickHandlerShareLinkedIn() {
    OpenShareLink("ButtonClickHandlerShareLinkedIn()", "shareURLLinkedIn", &ViewerSettings::shareURLLinkedIn, false);
}

void PlaybackController::ButtonClickHandlerShareEmail() {
    OpenShareLink("ButtonClickHandlerShareEmail()", "shareURLEmail", &ViewerSettings::shareURLEmail, false);
}

// The member pointer picks the link from the settings; the handler and name texts go only to the
// log.
void PlaybackController::OpenShareLink(const std::string& handler, const std::string& name,
                                       std::string ViewerSettings::*field, bool escape) {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge) return;
    const std::string& link = bridge->viewerSettings().*field;
    engine::Log::Info(handler);
    engine::Log::Info("communicationWithNative." + name + ":" + link);
    engine::UrlOpener::Open(escape ? EscapeLinkText(link) : link);
}

void PlaybackController::ButtonClickHandlerCopyEmbedCode() {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge) return;
    engine::Log::Info("ButtonClickHandlerCopyEmbedCode()");
    engine::Log::Info("communicationWithNative.embedCodeString:" + bridge->viewerSettings().embedCodeString);
}

void PlaybackController::ButtonClickHandlerQuorrixWatermark() {
    if (CommunicationWithNative* bridge = Bridge()) {
        // The id is encoded before it joins the address, so a character such as a question mark in
        // it cannot change the address's structure.
        engine::UrlOpener::Open(scanPageBaseURL + engine::PercentEncode(bridge->viewerSettings().scanId));
        return;
    }
    engine::Log::Info("no data from native communication, using test default link");
    engine::UrlOpener::Open(fallbackScanPageURL);
}

void PlaybackController::TriggerLink_FAQ_Performance() const { engine::UrlOpener::Open(learnPageURL); }

void PlaybackController::ShowShareView(const std::string& shareText) {
    if (sharePanel) sharePanel->SetActive(true);
    if (shareInputLabel) shareInputLabel->SetText(shareText);
    shareViewIsOpen = true;
}

void PlaybackController::HideShareView() {
    if (sharePanel) sharePanel->SetActive(false);
    shareViewIsOpen = false;
}

// ---- The FBX download ----

void PlaybackController::ButtonClickHandlerDownloadScanFBX() {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge) return;
    if (!router) {
        ShowErrorMessage("This viewer has no connection to the service to download from.");
        return;
    }
    const std::string& id = bridge->viewerSettings().scanId;
    // The request takes an int while the settings keep the id as text; an id such as "abc" ends
    // with a message and sends nothing.
    const std::optional<int> scanId = engine::ParseWholeNumber<int>(id);
    if (!scanId) {
        ShowErrorMessage("The scan id \"" + engine::Excerpt(id, 64) + "\" is not a whole number.");
        return;
    }
    // Shown only after the checks above, so their early returns leave no progress display behind.
    // It covers the request for the record with the file's name and address; the file itself is
    // fetched later, from OnAsyncSaveFileDialogSelection.
    ModalCanvas::Instance().ShowProgress("Downloading FBX");
    router->SendDownloadScanFBXRequest(
        *scanId,
        [this](const ErrorResponse& error) {
            OnDownloadScanFBXRequestFailure(error);
            ModalCanvas::Instance().HideProgress();
        },
        [this](const engine::WebRequest& response) {
            // Taken down before the save dialog opens, so that the two are not on screen together.
            ModalCanvas::Instance().HideProgress();
            // A reply that is not the record leaves the fields empty.
            downloadableFBXInfo = engine::FromJson<DownloadableFBXInfo>(response.Text()).value_or(DownloadableFBXInfo{});
            const engine::Result<std::vector<std::string>> chosen =
                engine::SaveFileDialog::Ask("Save the scan as FBX", downloadableFBXInfo.fileName());
            if (!chosen) {
                ShowErrorMessage(chosen.error());
                return;
            }
            OnAsyncSaveFileDialogSelection(*chosen);
        });
}

void PlaybackController::OnDownloadScanFBXRequestFailure(const ErrorResponse& error) {
    // The message is prepared for on-screen link display, while the log gets the error as JSON
    // along with its own text.
    ShowErrorMessage(PrepTextForTMProLinkDisplay(error.Text()));
    engine::Log::Error(engine::ToJson(error) + ",errorString:" + error.ToString());
}

void PlaybackController::OnAsyncSaveFileDialogSelection(const std::vector<std::string>& paths) {
    // An empty list or a first path of at most one character counts as no choice, and nothing is
    // downloaded. Further paths in the list are ignored.
    if (paths.empty() || paths.front().size() <= 1 || !router) return;
    DownloadableFBXInfo::DownloadFBX(*router, downloadableFBXInfo.url(), paths.front());
}

}  // namespace quorrix
