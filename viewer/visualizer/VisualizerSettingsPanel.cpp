/*
 * Shows the details of the hub's current scan and sends the user's edits to the API. Data comes in
 * through SetData, at creation and with each OnSetScene; edits go out through Request, which
 * covers the screen with the loading display and runs one of two callbacks when the answer
 * arrives. Labels and buttons change after success, not on the click, so a failed request leaves
 * the shown values as they were. Every edit applies to the scan whose id SetData stored last.
 */
#include "viewer/visualizer/VisualizerSettingsPanel.h"

#include "common/DebugHandler.h"
#include "engine/scene/SceneManager.h"
#include "overlays/ModalCanvas.h"
#include "viewer/visualizer/MyScenesFeed.h"

namespace quorrix {
namespace {

std::string Underlined(const char* text) { return std::string("<u>") + text + "</u>"; }

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

// Does nothing without a modal canvas, so the panel also works in a scene that has none.
void ShowLoading(bool shown) {
    if (!ModalCanvas::HasInstance()) return;
    if (shown) ModalCanvas::Instance().ShowLoading();
    else ModalCanvas::Instance().HideLoading();
}

}  // namespace

void VisualizerSettingsPanel::OnCreate() {
    VisualizerController* hub = visualizer.get();
    if (!hub) {
        DebugHandler::Warning("No Visualizer Controller reference assigned", debugLevel);
        return;
    }
    // In the on-premises setup the panel neither subscribes nor fills itself.
    if (hub->Setup() == VisualizerSetup::OnPrem) return;
    sceneSubscription_ =
        hub->OnSetScene.Subscribe(*this, [this](const VisualizerController::Scan& scan) { SetData(scan); });
    // A scan chosen before this panel was created has already had its event, so it is fetched
    // here.
    if (hub->LoadedScene()) SetData(hub->LoadedScene());
}

void VisualizerSettingsPanel::OnDestroy() {
    if (visualizer) visualizer->OnSetScene.Unsubscribe(sceneSubscription_);
}

void VisualizerSettingsPanel::SetData(const VisualizerController::Scan& scan) {
    // A cleared scan leaves the former values and id in place.
    if (!scan) return;
    const SceneInfoRaw& data = scan->data();
    sceneID_ = scan->Id();
    SetText(scanName, data.title);
    SetPrivacySettings(*scan);
    SetText(appliedAIValue, data.ai_version);
    SetText(currentAIValue, data.latest_ai_version);
    SetText(relatedScansValue, "-");
    SetText(dateValue, data.date);
    SetText(deviceValue, data.device);
    SetText(fileValue, data.filename);
    SetText(durationValue, data.playtime);
    SetText(fpsValue, data.fps);
    SetText(framesValue, data.framecount);
    SetText(resolutionValue, data.videowidth + " x " + data.videoheight);
    SetText(descriptionValue, data.description);
    // Comes after the privacy settings: for a button that is also in controlButtons, the ownership
    // state replaces the one set there.
    SetOwnership(*scan);
}

void VisualizerSettingsPanel::SetPrivacySettings(const SceneInfo& scan) {
    ShowPrivacy(scan.IsPublic(), scan.IsDiscovered());
}

// Of each pair of buttons, only the one that would change the state can be pressed. A scan that is
// shareable but not listed shows "Public" and "Private", with SharableMakePrivate and
// ExploreMakePublic enabled.
void VisualizerSettingsPanel::ShowPrivacy(bool shareablePublic, bool listed) {
    listed_ = listed;
    SetText(shareableValue, Underlined(shareablePublic ? "Public" : "Private"));
    SetText(exploreValue, Underlined(listed ? "Public" : "Private"));
    SetInteractable(SharableMakePublic, !shareablePublic);
    SetInteractable(SharableMakePrivate, shareablePublic);
    SetInteractable(ExploreMakePublic, !listed);
    SetInteractable(ExploreMakePrivate, listed);
}

// Controls are switched both ways, so they come back when a scan of the user's own follows someone
// else's.
void VisualizerSettingsPanel::SetOwnership(const SceneInfo& scan) {
    const bool owner = scan.IsAuthor();
    for (const auto& button : controlButtons) SetInteractable(button, owner);
    for (const auto& object : controlObjects)
        if (object) object->SetActive(owner);
}

// `send` receives the router, then the failure callback, then the success callback; keep that
// order in new requests. Without a router nothing is sent and neither callback runs.
void VisualizerSettingsPanel::Request(const Send& send, std::function<void()> onSuccess,
                                      std::function<void()> onFailure) {
    if (!apiRouter) return;
    ShowLoading(true);
    // The panel may be destroyed before the answer comes. The callers' callbacks capture a plain
    // `this`, so they run only while this reference still holds; the loading display is hidden in
    // either case.
    engine::Ref<VisualizerSettingsPanel> self = this;
    send(
        *apiRouter,
        [self, onFailure = std::move(onFailure)](const ErrorResponse&) {
            ShowLoading(false);
            if (self && onFailure) onFailure();
        },
        [self, onSuccess = std::move(onSuccess)](const engine::WebRequest&) {
            ShowLoading(false);
            if (self && onSuccess) onSuccess();
        });
}

void VisualizerSettingsPanel::ChangeSceneName() {
    if (!editSceneName) return;
    // Copied at the click, so typing on while the request runs changes neither what is sent nor
    // what the label shows afterwards. A failure empties the input field and leaves the label
    // alone.
    const std::string name = editSceneName->text();
    Request([id = std::to_string(sceneID_), name](QuorrixAPIRouter& router, auto onFailure, auto onSuccess) {
        router.SendRenameScanRequest(id, name, std::move(onFailure), std::move(onSuccess));
    },
            [this, name] { SetText(scanName, name); },
            [this] {
                if (editSceneName) editSceneName->SetText("");
            });
}

void VisualizerSettingsPanel::ChangeSceneDescription() {
    if (!editSceneDescription) return;
    // Works like the rename: the label takes the sent text on success, and the input is emptied on
    // failure.
    const std::string description = editSceneDescription->text();
    Request([id = std::to_string(sceneID_), description](QuorrixAPIRouter& router, auto onFailure, auto onSuccess) {
        router.SendEditScanDescriptionRequest(id, description, std::move(onFailure), std::move(onSuccess));
    },
            [this, description] { SetText(descriptionValue, description); },
            [this] {
                if (editSceneDescription) editSceneDescription->SetText("");
            });
}

// After success the back button event fires first, then the feed is reloaded so that it no longer
// relies on the list from before the deletion.
void VisualizerSettingsPanel::DeleteScene() {
    Request([id = sceneID_](QuorrixAPIRouter& router, auto onFailure, auto onSuccess) {
        router.SendDeleteScanRequest(id, std::move(onFailure), std::move(onSuccess));
    },
            [this] {
                if (visualizer) visualizer->TriggerBackButton();
                // The app's pages are hidden while the visualizer stands, the feed among them.
                if (auto* feed = engine::FindObjectOfType<MyScenesFeed>(true)) feed->ReloadScenes(true, {});
            });
}

// The request carries no target state, it only flips the present one. The panel therefore flips
// its own listed_ on success: from true it goes to false, the label reads "Private" and
// ExploreMakePublic becomes the enabled button.
void VisualizerSettingsPanel::ToggleExplorePrivate() {
    Request([id = std::to_string(sceneID_)](QuorrixAPIRouter& router, auto onFailure, auto onSuccess) {
        router.SendToggleScanExplorePrivacy(id, std::move(onFailure), std::move(onSuccess));
    },
            [this] {
                const bool listed = !listed_;
                listed_ = listed;
                SetText(exploreValue, Underlined(listed ? "Public" : "Private"));
                SetInteractable(ExploreMakePublic, !listed);
                SetInteractable(ExploreMakePrivate, listed);
            });
}

// Unlike the explore toggle, this sends the wanted state, so repeating it gives the same display.
// The router's flag has the opposite sense: makePrivate true is sent as false.
void VisualizerSettingsPanel::SetSharablePrivate(bool makePrivate) {
    Request([id = std::to_string(sceneID_), makePrivate](QuorrixAPIRouter& router, auto onFailure, auto onSuccess) {
        router.SendSetUploadPrivacy(id, !makePrivate, std::move(onFailure), std::move(onSuccess));
    },
            [this, makePrivate] {
                SetText(shareableValue, Underlined(makePrivate ? "Private" : "Public"));
                SetInteractable(SharableMakePublic, makePrivate);
                SetInteractable(SharableMakePrivate, !makePrivate);
            });
}

}  // namespace quorrix
