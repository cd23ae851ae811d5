/*
 * Links the host app to the viewer scenes: named host messages come in, change the current viewer
 * settings or report a result, and the studio's requests go out as host calls. ReceiveHostMessage
 * looks a message up in a table and runs its handler; settings messages overwrite the shared
 * record and then open a scene or have the studio apply them. Requests such as DeleteScan pass
 * through CallAndroidMethodInternal, and their outcome returns as a later "success" or "error"
 * message. A prewarm may load a scene ahead and hold it until the switch message lets it activate.
 */
#include "bridge/CommunicationWithNative.h"

#include "overlays/ShowErrorMessage.h"
#include "bridge/StudioController.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/HostChannel.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Settings.h"

#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace quorrix {
namespace {

using ResultHandler = void (CommunicationWithNative::*)(const std::string&);

// Host text echoed to the screen or the log is cut to this much: a huge record must not flood either.
constexpr std::size_t kEchoBytes = 4096;

// Maps a host message name to the member function that takes its argument. The keys must match
// what the host sends exactly: a name that is not here makes ReceiveHostMessage return false.
const std::unordered_map<std::string, ResultHandler>& MessageHandlers() {
    using C = CommunicationWithNative;
    // Built once, on the first call. UpdateVisualizerSettings has two overloads, so its entry
    // needs the cast to pick the one that takes JSON text.
    static const std::unordered_map<std::string, ResultHandler> handlers = {
        {"PrewarmVisualizerMessageToUnity", &C::PrewarmVisualizerMessageToUnity},
        {"SwitchToVisualizerMessageToUnity", &C::SwitchToVisualizerMessageToUnity},
        {"UpdateVisualizerSettings", static_cast<void (C::*)(const std::string&)>(&C::UpdateVisualizerSettings)},
        {"scanExcerpt", &C::scanExcerpt},
        {"deleteScan", &C::deleteScan},
        {"accessUpdate", &C::accessUpdate},
        {"exploreUpdate", &C::exploreUpdate},
        {"renameScan", &C::renameScan},
    };
    return handlers;
}

// "success" and "error" go to their handlers; any other text is ignored.
template <class Success, class Error>
void RouteResult(const std::string& result, Success success, Error error) {
    StudioController* studio = StudioController::Find();
    // A result that arrives while no studio exists is dropped, as there is nothing to update.
    if (!studio) return;
    if (result == "success") (studio->*success)();
    else if (result == "error") (studio->*error)();
}

// "success" goes to its handler; any other text is shown to the user.
template <class Success>
void RouteResultOrShow(const std::string& result, Success success) {
    StudioController* studio = StudioController::Find();
    if (!studio) return;
    // The text is cut before it is prepared for display, so the preparation never works on a huge
    // record.
    if (result == "success") (studio->*success)();
    else ShowErrorMessage(studio->PrepTextForTMProLinkDisplay(engine::Excerpt(result, kEchoBytes)));
}

}  // namespace

void CommunicationWithNative::OnCreate() {
    // An object that fails to register stops here, with no scene subscription and no settings
    // records.
    if (!RegisterInstance()) return;
    engine::SceneManager::sceneLoaded.Subscribe(*this, [this](engine::Scene& scene, engine::LoadSceneMode) {
        engine::Log::Info("Scene loaded: " + scene.name());
        SetWarmingUpMessageEnabled(false);
    });
    // Both pointers hold the same record until SetViewerSettings puts another one in
    // viewerSettings_.
    defaultSettings_ = std::make_shared<ViewerSettings>(BuildDefaultSettings());
    viewerSettings_ = defaultSettings_;
}

// Fills the record used until the host sends one. The values are text even for numbers and flags:
// "-1" for the two counts, "0" for the flags in the loop below.
ViewerSettings CommunicationWithNative::BuildDefaultSettings() {
    ViewerSettings settings;
    settings.animInputModelFile = AssetsPath() + "/287354.fbx";
    settings.animInputRigType = "humanoidQuorrix";
    settings.videoFile = AssetsPath() + "/287354.mp4";
    settings.isARAvailable = "true";
    settings.scanUsername = "Undefined";
    settings.scanTitle = "Undefined";
    settings.scanViewsCount = "-1";
    settings.scanLikesCount = "-1";
    for (std::string* flag : {&settings.isScanLiked, &settings.fps, &settings.frameCount, &settings.frameRotation,
                              &settings.warningEstimatedSensorData, &settings.warningMultiplePeople,
                              &settings.is_author, &settings.is_public, &settings.is_discovered})
        *flag = "0";
    return settings;
}

void CommunicationWithNative::OnStart() {
    engine::Time::SetTargetFrameRate(60);
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // The jump to the next scene is made from the start scene only; when another scene is active,
    // for example one opened directly, it stays.
    if (!active || active->name() != startSceneName) return;
    // The next scene is the one that follows in build order: from build index 0 this loads index
    // 1.
    engine::SceneManager::LoadScene(active->buildIndex() + 1, engine::LoadSceneMode::Single);
    SetWarmingUpMessageEnabled(false);
    SetBackButtonEnabled(false);
}

void CommunicationWithNative::SetViewerSettings(std::shared_ptr<ViewerSettings> settings) {
    // The current record is kept when a null one comes in, because the rest of the class uses
    // viewerSettings() without checking.
    if (!settings) {
        engine::Log::Warning("CommunicationWithNative: an empty viewer-settings record was refused");
        return;
    }
    viewerSettings_ = std::move(settings);
}

// Returns whether the name is known, not whether the handler succeeded. A settings handler throws
// std::invalid_argument on unreadable JSON, and that passes through to the caller.
bool CommunicationWithNative::ReceiveHostMessage(const std::string& message, const std::string& arg) {
    const auto& handlers = MessageHandlers();
    const auto handler = handlers.find(message);
    if (handler == handlers.end()) return false;
    (this->*(handler->second))(arg);
    return true;
}

// Shows the incoming text on the label, if there is one. The callers do this before Overwrite, so
// a record that cannot be read is still visible.
void CommunicationWithNative::Echo(const std::string& handler, const std::string& json) {
    if (messageLabel) messageLabel->text = handler + "\n" + engine::Excerpt(json, kEchoBytes);
}

void CommunicationWithNative::Overwrite(const std::string& handler, const std::string& json) {
    // A copy, not a reference: the read below changes the record in place, and the old id is
    // needed afterwards. Going from scan "12" to "12" keeps the current AI version, going from
    // "12" to "15" forgets it.
    const std::string previousScan = viewerSettings().scanId;
    if (const engine::Status read = engine::OverwriteFromJson(json, viewerSettings()); !read)
        throw std::invalid_argument(handler + ": the viewer settings could not be read: " +
                                    engine::Excerpt(read.error(), kEchoBytes));
    // The version stays for the life of one scan's record; a record that now names another scan is that
    // scan's, and its rig generation must come from its own version.
    if (viewerSettings().scanId != previousScan) viewerSettings().ForgetCurrentAIVersion();
}

// Starts loading the target's scene but holds its activation, so that the later switch message
// only has to release it. A target other than "AR" prewarms the studio.
void CommunicationWithNative::PrewarmVisualizerMessageToUnity(const std::string& target) {
    SetBackButtonEnabled(false);
    viewerSettings().targetVisualizer = target;
    targetVisualizerWasPrewarmed_ = true;
    const std::string& scene = target == "AR" ? sceneNameAR : sceneNameStudio;
    // A second prewarm of the scene already held keeps that load instead of holding a second copy.
    if (async_ && !async_->isDone() && !async_->allowSceneActivation() && heldSceneName_ == scene) return;
    // Reached when nothing is held, the held load was released or finished, or the other scene is
    // wanted.
    async_ = engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single);
    if (async_) async_->SetAllowSceneActivation(false);
    heldSceneName_ = scene;
}

void CommunicationWithNative::SwitchToVisualizerMessageToUnity(const std::string& json) {
    SetBackButtonEnabled(false);
    Echo("SwitchToVisualizerMessageToUnity", json);
    Overwrite("SwitchToVisualizerMessageToUnity", json);
    // Remembered so that a later UpdateVisualizerSettings can tell a new scan from the one already
    // open.
    lastOpenedScanId = viewerSettings().scanId;
    // The flag is cleared so that one prewarm serves one switch. The scene that opens is the one
    // picked at the prewarm; targetVisualizer in the new record is not consulted on this path.
    if (targetVisualizerWasPrewarmed_) {
        targetVisualizerWasPrewarmed_ = false;
        if (async_) async_->SetAllowSceneActivation(true);
        return;
    }
    // Without a prewarm the scene is loaded directly. Unlike in the prewarm, a target that is
    // neither "AR" nor "Studio" loads nothing.
    const std::string& target = viewerSettings().targetVisualizer;
    if (target == "AR") engine::SceneManager::LoadScene(sceneNameAR, engine::LoadSceneMode::Single);
    else if (target == "Studio") engine::SceneManager::LoadScene(sceneNameStudio, engine::LoadSceneMode::Single);
}

void CommunicationWithNative::UpdateVisualizerSettings(const std::string& json) {
    Echo("UpdateVisualizerSettings", json);
    Overwrite("UpdateVisualizerSettings", json);
    if (StudioController* studio = StudioController::Find()) studio->ApplySettings();
}

// Replaces the whole record instead of overwriting its fields. For the same scan it only applies
// the settings; for a different one it also clears the previous animation data first, shows the
// visualizer and resumes play.
void CommunicationWithNative::UpdateVisualizerSettings(std::shared_ptr<ViewerSettings> settings, bool isDifferentScan) {
    SetViewerSettings(std::move(settings));
    StudioController* studio = StudioController::Find();
    if (!studio) return;
    if (isDifferentScan) studio->ResetPreviousAnimData();
    studio->ApplySettings();
    if (!isDifferentScan) return;
    studio->SetVisualizerEnabled(true);
    // The caller's flag alone does not force a new start: with "7" last opened, a record for "9"
    // initializes the visualizer and is remembered, while a record for "7" restores the animation
    // it had.
    if (viewerSettings().scanId != lastOpenedScanId) {
        studio->InitVisualizer();
        lastOpenedScanId = viewerSettings().scanId;
    } else {
        studio->RestorePreviousAnimation();
    }
    studio->ResumePlay();
}

// The new settings are taken even if the studio scene is already there; the null result then means
// that there is no load to wait for. The additive load leaves the other scenes in place.
std::shared_ptr<engine::AsyncOperation> CommunicationWithNative::LoadVisualizer(std::shared_ptr<ViewerSettings> settings) {
    SetViewerSettings(std::move(settings));
    if (engine::SceneManager::GetSceneByName(sceneNameStudio)) return nullptr;
    return engine::SceneManager::LoadSceneAsync(sceneNameStudio, engine::LoadSceneMode::Additive);
}

void CommunicationWithNative::scanExcerpt(const std::string& result) {
    RouteResult(result, &StudioController::EditScanDescriptionSuccess, &StudioController::EditScanDescriptionError);
}

void CommunicationWithNative::deleteScan(const std::string& result) {
    RouteResult(result, &StudioController::DeleteScanSuccess, &StudioController::DeleteScanError);
}

void CommunicationWithNative::renameScan(const std::string& result) {
    RouteResult(result, &StudioController::RenameScanSuccess, &StudioController::RenameScanError);
}

// Text other than "success" is shown as it is, so the "error" that AccessUpdate passes on a failed
// call appears as that word.
void CommunicationWithNative::accessUpdate(const std::string& result) {
    RouteResultOrShow(result, &StudioController::AccessUpdateSuccess);
}

void CommunicationWithNative::exploreUpdate(const std::string& result) {
    RouteResultOrShow(result, &StudioController::ToggleExploreSuccess);
}

// A failed call is logged by CallAndroidMethodInternal, but no handler is told.
void CommunicationWithNative::TogglePostLiked() { CallAndroidMethodStatic("rateScan", {viewerSettings().scanId}); }

// The outcome normally comes back as a scanExcerpt message. When the call itself fails no answer
// can be expected, so "error" is fed to the same handler here; the request methods below do
// likewise.
void CommunicationWithNative::EditScanDescription(const std::string& scanId, const std::string& text) {
    if (!CallAndroidMethodStatic("editDescription", {scanId, text})) scanExcerpt("error");
}

void CommunicationWithNative::DeleteScan(const std::string& scanId) {
    if (!CallAndroidMethodStatic("deleteScan", {scanId})) deleteScan("error");
}

void CommunicationWithNative::AccessUpdate(const std::string& scanId, bool isPublic) {
    if (!CallAndroidMethodStatic("setUploadPrivacy", {scanId, isPublic})) accessUpdate("error");
}

void CommunicationWithNative::ToggleExplore(const std::string& scanId) {
    if (!CallAndroidMethodStatic("toggleExplorePrivacy", {scanId})) exploreUpdate("error");
}

void CommunicationWithNative::RenamScan(const std::string& scanId, const std::string& title) {
    if (!CallAndroidMethodStatic("renameScan", {scanId, title})) renameScan("error");
}

void CommunicationWithNative::SharePost() {
    CallAndroidMethodStatic("openShareScreen", {viewerSettings().selectedMeshName, viewerSettings().showVideoAsString()});
}

bool CommunicationWithNative::ShareFile(const std::string& path, const std::string& message) {
    // The channel is tested first, so a closed one gives false without a call and without an error
    // in the log.
    return engine::HostChannel::IsOpen() && CallAndroidMethodStatic("shareFile", {path, message});
}

// The host is told to hide the view before the frame loop is asked to quit. The quit follows even
// if that call fails.
void CommunicationWithNative::HideUnitySide() {
    isFirstUserInactivity = true;
    CallAndroidMethodStatic("hideUnityView", {});
    engine::FrameLoop::Quit();
}

// Turns exceptions from the host channel into a logged error and false, so callers test a result
// and need no try block of their own.
bool CommunicationWithNative::CallAndroidMethodInternal(const std::string& methodName, bool isStatic,
                                                        std::vector<engine::HostArgument> args) {
    try {
        // The host interface offers static methods only.
        if (!isStatic) throw engine::HostCallError("the host activity class takes static calls only");
        engine::HostChannel::Call({methodName, HostActivityClass(), std::move(args)});
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("Host call " + methodName + " failed: " + e.what());
        return false;
    }
}

bool CommunicationWithNative::CallAndroidMethodStatic(const std::string& methodName,
                                                      std::vector<engine::HostArgument> args) {
    return CallAndroidMethodInternal(methodName, true, std::move(args));
}

// Passes false for isStatic, so the request is refused before it reaches the channel: it is logged
// and the result is false.
bool CommunicationWithNative::CallAndroidMethod(const std::string& methodName, std::vector<engine::HostArgument> args) {
    return CallAndroidMethodInternal(methodName, false, std::move(args));
}

std::string CommunicationWithNative::HostActivityClass() {
    // The package id setting, when present, replaces the default: "a.b" gives
    // "a.b.UnityHolderActivity".
    return engine::Settings::GetOr(packageIdSetting, defaultPackageId) + ".UnityHolderActivity";
}

void CommunicationWithNative::SetWarmingUpMessageEnabled(bool enabled) {
    if (labelWarmingUp) labelWarmingUp->SetActive(enabled);
}

void CommunicationWithNative::SetBackButtonEnabled(bool enabled) {
    // Hiding also cancels a delayed show that is still waiting, which would otherwise bring the
    // button back. Showing cancels nothing, since DelayedShowBackButton itself calls this with
    // true from inside that routine.
    if (!enabled) StopRoutine(delayedShow_);
    if (backButtonGO) backButtonGO->SetActive(enabled);
}

engine::RoutineHandle CommunicationWithNative::ShowBackButtonAfterDelay(double seconds) {
    // The handle is kept so that SetBackButtonEnabled(false) can stop the wait.
    delayedShow_ = StartRoutine(DelayedShowBackButton(seconds));
    return delayedShow_;
}

engine::Routine CommunicationWithNative::DelayedShowBackButton(double seconds) {
    co_await engine::WaitSeconds{seconds};
    SetBackButtonEnabled(true);
}

// This is the persistent data folder, where the default scan's files are looked for, and not the
// Assets folder that GetAndroidPath returns. It is read once, on the first call, and the reference
// stays valid for the rest of the run.
const std::string& CommunicationWithNative::AssetsPath() {
    static const std::string path = engine::AppFolders::PersistentData().string();
    return path;
}

std::string CommunicationWithNative::GetAndroidPath() { return engine::AppFolders::Assets().string(); }

std::string CommunicationWithNative::GetAndroidExternalFilesDir() { return engine::AppFolders::PersistentData().string(); }

}  // namespace quorrix
