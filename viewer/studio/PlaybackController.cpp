/*
 * Keeps a scan's video, its imported animation clip and the character models in step, with the
 * video as the clock. Creation and start-up apply the current settings record, which imports the
 * animation file first and then hands the video to the player. After that the frame update turns
 * the video's frame, or the slider during a drag, into a progress value and writes it to the clip
 * as a time. The loaded clip and lastPlayedAnim_ belong together, so code that clears the clip for
 * a new scan clears the name as well. The same update tracks the pointer and fades the interface
 * when the user is idle.
 */
#include "viewer/studio/PlaybackController.h"

#include <cmath>
#include <filesystem>

#include "common/Extensions.h"
#include "overlays/FadeScreen.h"
#include "overlays/ModalCanvas.h"
#include "screen/ScenesController.h"
#include "overlays/ShowErrorMessage.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/os/Screen.h"
#include "engine/os/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"
#include "motion/retarget/AssetLoaderExtended.h"
#include "viewer/studio/BottomPanelReferences.h"
#include "viewer/studio/EnvironmentManager.h"
#include "viewer/studio/InspectorPanelScanMetaDataController.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/RecordAndShareControls.h"
#include "viewer/studio/ResizeVideoContainer.h"

namespace quorrix {

namespace {

constexpr int kFramesUntilCoverHides = 5;
constexpr float kUIFadeTime = 0.25f;
constexpr float kInstructionShownFor = 4.0f;
// Idle waits before the interface fades: the first time the viewer is shown, with a panel open, otherwise.
constexpr float kFirstInactivityWait = 6.0f;
constexpr float kOpenPanelWait = 5.0f;
constexpr float kIdleWait = 2.5f;
constexpr float kFootLockContainerHeight = -2.51f;

// Many scene references are optional, so an empty one is skipped rather than treated as an error.
void SetActiveIfPresent(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The message also goes to the log: a hosted viewer may have no modal layer on screen.
void ShowMessage(const std::string& header, const std::string& body) {
    engine::Log::Warning("Message \"" + header + "\": " + body);
    ModalCanvas::Instance().ShowMessage(header, body, true);
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text. One replacement used below contains the very
    // text it replaces, so starting again from the same place would never end. The searched text
    // must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

PlaybackController* PlaybackController::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<PlaybackController>();
    return instance_.get();
}

void PlaybackController::SetLoadedInAnimation(engine::Animation* animation) {
    loadedInAnimation_ = animation;
    // Clearing the animation leaves the previous one remembered, which is what
    // RestorePreviousAnimation puts back.
    if (animation) previousLoadedInAnimation_ = animation;
}

BottomPanelReferences* PlaybackController::CurrentBottomPanel() const {
    return bottomPanelMobile ? bottomPanelMobile->GetComponent<BottomPanelReferences>() : nullptr;
}

const DeployTargetSettings* PlaybackController::currentDeploySettings() const {
    return deployTargetController ? deployTargetController->currentDeploySettings() : nullptr;
}

CommunicationWithNative* PlaybackController::Bridge() {
    // Searches again while the reference is empty and may still return null, so callers test the
    // result.
    if (!communicationWithNative) communicationWithNative = engine::FindObjectOfType<CommunicationWithNative>();
    return communicationWithNative.get();
}

// ---- Coming up ----

void PlaybackController::OnCreate() {
    // Subscribed before InitVisualizer gives the player its path, so an error raised early in
    // loading is not missed.
    if (videoPlayer)
        videoPlayer->player().errorReceived.Subscribe(
            *this, [this](engine::VideoPlayer&, const std::string& message) { OnVideoError(message); });
    // The cover goes up before loading begins; ApplySettings takes it down some frames later.
    SetActiveIfPresent(firstFrame, true);
    ApplySettingsFromDeploySettings();
    InitVisualizer();
}

void PlaybackController::OnEnable() {
    FadeScreen::Instance().FadeSceneIn(1.0f);
    StartRoutine(ForceAdaptToScreenSizeOnce());
}

void PlaybackController::OnStart() {
    settingAutoFadeOutUI_ = true;
    camerasTargetPixelRect = {0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    if (const ScenesController* scenes = engine::FindObjectOfType<ScenesController>()) {
        leftPanelOffset = scenes->showListInVisualizer ? 186.0f : 0.0f;
        SetActiveIfPresent(backButton, !scenes->showListInVisualizer);
        SetActiveIfPresent(toggleListButton, scenes->showListInVisualizer);
    } else {
        leftPanelOffset = 0.0f;
        SetActiveIfPresent(toggleListButton, false);
    }
    SetActiveIfPresent(scanNameInputField, false);
    SetActiveIfPresent(buttonEditScanName, true);
    SetActiveIfPresent(ScanSettingsPanel, scanSettingsPanelEnabled);
    SetScanWarningsUIPanelEnabled(false);
    testingAllowBottomMenuInEditor = true;
    SetActiveIfPresent(fileBrowserUIContainer, false);
    ApplyGroundRenderingTrick();

    // OnApplicationPause measures from here to ignore pause events in the scene's first second.
    sceneStartTime_ = static_cast<float>(engine::Time::time());
    SetLayerPanelOpen(false);
    if (videoPlayer) videoPlayer->player().SetControlledAudioTrackCount(audioTrackCount);

    communicationWithNative = engine::FindObjectOfType<CommunicationWithNative>();
    // The second run after the one in OnCreate. A clip that was imported then is kept, while the
    // video is stopped and prepared again; if the import failed, it is tried once more.
    ApplySettings();
    videoScrubBarController_ = PlaybackTransport::Find();

    // The video stays off until OnPlacedARContent turns it on, which outside AR or with isEditor
    // set happens two lines below.
    if (videoPlayer) videoPlayer->sceneObject().SetActive(false);
    SetActiveIfPresent(button_triggerBackToPlacing, false);
    if (!isARScene || isEditor) OnPlacedARContent();
    if (isARScene) return;
    SetActiveIfPresent(canvasDemoModelSwap, false);
    if (demoModeSwapThroughModelsEnabled) {
        SetDemoModeSwapModelsEnabled(true);
        isShowingBottomInfoPanelToggledOnByUser = !isShowingBottomInfoPanelToggledOnByUser;
    }
    HandleScreenOrientationChange();
}

void PlaybackController::ApplySettingsFromDeploySettings() {
    if (quorrixWatermarkButton)
        if (const DeployTargetSettings* deploy = currentDeploySettings())
            quorrixWatermarkButton->SetActive(deploy->showQuorrixWatermarkButton);
    if (buttonSwitchToARVisualizer) {
        // Off and on again gives the behaviours on the button a fresh disable and enable.
        buttonSwitchToARVisualizer->sceneObject().SetActive(false);
        buttonSwitchToARVisualizer->sceneObject().SetActive(true);
    }
    if (!isARScene) {
        // Both panels go off first, so the mobile one is enabled afresh and the desktop one stays
        // hidden.
        SetActiveIfPresent(bottomPanelMobile, false);
        SetActiveIfPresent(bottomPanelDesktop, false);
        SetActiveIfPresent(bottomPanelMobile, true);
    }
}

void PlaybackController::ApplyGroundRenderingTrick() {
    const CommunicationWithNative* bridge = Bridge();
    // Applies to animation versions below gen3Version; from that version on the cameras and
    // containers are left as they are.
    if (!bridge || bridge->viewerSettings().CurrentAIVersion() >= ViewerSettings::gen3Version) return;
    auto lowerContainers = [this] {
        ModelsInfo* models = modelsInfo.get();
        if (!models) return;
        for (engine::SceneObject* container : {models->singleModelsComboContainer.get(), models->manyModelsComboContainer.get()}) {
            if (!container) continue;
            // Only the height changes; x and z keep the values set in the scene.
            glm::vec3 position = container->transform().localPosition();
            position.y = kFootLockContainerHeight;
            container->transform().SetLocalPosition(position);
        }
    };
    engine::Camera* mainCamera = engine::Camera::main();
    if (settingDoRenderingTechniqueForFootLockLook) {
        lowerContainers();
        SetActiveIfPresent(cameraGround, true);
        if (mainCamera) {
            // Clearing depth alone keeps the colours already drawn, so the main camera paints over
            // them instead of wiping them.
            mainCamera->clearFlags = engine::CameraClearFlags::Depth;
            mainCamera->cullingMask = layerMaskMainCamMaskForRenderingTrick;
        }
    }
    // When both settings are on, this second variant wins: it overwrites the mask and clear flags
    // and turns the ground camera off.
    if (settingDoRenderingTechniqueForFootLockLook2) {
        lowerContainers();
        if (mainCamera) {
            mainCamera->cullingMask = layerMaskMainCamMaskForRenderingTrick2;
            mainCamera->clearFlags = engine::CameraClearFlags::Skybox;
        }
        SetActiveIfPresent(cameraGround, false);
    }
}

void PlaybackController::OnDestroy() {
    if (loadedObject_) engine::SceneObject::Destroy(loadedObject_.get());
    // The audio source belongs to this controller, so the player has to let go of it before the
    // controller's members are destroyed.
    if (videoPlayer && audioSource_) videoPlayer->player().SetTargetAudioSource(0, nullptr);
}

// ---- Settings ----

void PlaybackController::InitVisualizer() {
    SetLoadedInAnimation(nullptr);
    // A name kept from the old clip would be looked up in the new one, and the pose would not
    // follow if it is absent there.
    lastPlayedAnim_.clear();
    ApplySettings();
}

void PlaybackController::ResetPreviousAnimData() {
    SetLoadedInAnimation(nullptr);
    lastPlayedAnim_.clear();
    if (liveHumanoidReTargetingMultipleTargets) liveHumanoidReTargetingMultipleTargets->ResetRetargeting();
    if (visualizerContainer) {
        visualizerContainer->SetActive(false);
        visualizerContainer->SetActive(true);
    }
}

void PlaybackController::SetVisualizerEnabled(bool newState) {
    if (!visualizerContainer) return;
    // Skips a call that would change nothing. Hiding the viewer also closes an open rename field,
    // so the panel comes back with its edit button showing.
    if (visualizerContainer->activeSelf() != newState) visualizerContainer->SetActive(newState);
    if (!newState) {
        SetActiveIfPresent(scanNameInputField, false);
        SetActiveIfPresent(buttonEditScanName, true);
    }
}

void PlaybackController::RestorePreviousAnimation() {
    if (ResizeVideoContainer* screen = ResizeVideoContainer::instance()) screen->SetVideoDisplayEnabled(true);
    // Gives back the last clip that was not null, or null if none has ever been loaded.
    SetLoadedInAnimation(previousLoadedInAnimation_.get());
}

void PlaybackController::ResumePlay() {
    if (PlaybackTransport* transport = PlaybackTransport::Find()) transport->ResumePlay();
}

std::string PlaybackController::PrepTextForTMProLinkDisplay(const std::string& text) {
    const std::string& c = highlightTextColor;
    std::string result = text;
    // An ordinary link passes through three of these steps: its opening becomes an icon and a link
    // tag, the colour starts after the quoted address, and the closing tag ends colour and link
    // together.
    ReplaceAll(result, "<a href", " <sprite name=\"iconexternallink\" color=" + c + ">   <link");
    ReplaceAll(result, "<\\/a>", "</link>");
    ReplaceAll(result, "</ a >", "</link>");
    // Must come before the general quote-and-bracket step, which would otherwise alter the last
    // two characters of this form and leave nothing to match.
    ReplaceAll(result, "</\">", " /\" >< color=" + c + ">");
    ReplaceAll(result, "\">", "\"><color=" + c + ">");
    ReplaceAll(result, "</a>", "</color></link>");
    return result;
}

void PlaybackController::ApplySettings() {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge) return;
    // Done before LoadContent, so the scan's labels are refreshed even if a file is missing or
    // unreadable.
    if (inspectorPanel) inspectorPanel->ApplyScanMetaData();
    bridge->SetBackButtonEnabled(false);
    LoadContent();
    // Scheduled whatever LoadContent did, so a failed load does not leave the cover up.
    Extensions::CallAfterFrames(*this, kFramesUntilCoverHides, [this] { SetActiveIfPresent(firstFrame, false); });

    const ViewerSettings& settings = bridge->viewerSettings();
    EnvironmentManager* environment = engine::FindObjectOfType<EnvironmentManager>();
    const RigType rig = settings.RigVersion();
    // Comes after LoadContent, because an import there calls Init with the Legacy rig; this then
    // sets the rig the scan asks for.
    if (liveHumanoidReTargetingMultipleTargets) liveHumanoidReTargetingMultipleTargets->SetRigType(rig);
    ButtonClickHandlerSetModel(rig == RigType::Gen3 ? ModelsInfo::kDefaultGen3Model : ModelsInfo::kDefaultModel);
    if (environment) {
        if (rig == RigType::Gen3) environment->SetGen3Preset();
        else environment->SetGen2Preset();
    }
    if (isARScene) return;

    // The setting is text and must be exactly "true"; an empty value or "True" leaves the button
    // disabled.
    if (buttonSwitchToARVisualizer) buttonSwitchToARVisualizer->interactable = settings.isARAvailable == "true";
    BottomPanelReferences* panel = CurrentBottomPanel();
    if (panel) panel->SetInfo(settings);
    SetLikeButtonPressedLook(settings.isScanLikedAsBool());
    const bool multiplePeople = settings.warningMultiplePeopleAsBool();
    const bool estimatedSensorData = settings.warningEstimatedSensorDataAsBool();
    // Either warning is enough to show the button, while the two entries below follow their own
    // flags.
    if (panel && panel->ScanWarningsButton) panel->ScanWarningsButton->sceneObject().SetActive(multiplePeople || estimatedSensorData);
    SetActiveIfPresent(scanWarning_multiplePeople, multiplePeople);
    SetActiveIfPresent(scanWarning_estimatedSensorData, estimatedSensorData);
}

void PlaybackController::LoadContent() {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge) {
        ShowMessage("Internal Issues", "The file requests could not be completed");
        return;
    }
    const ViewerSettings& settings = bridge->viewerSettings();
    // Both paths are checked before anything is touched, so an incomplete record leaves the
    // current clip and video as they were.
    if (settings.videoFile.empty()) {
        ShowMessage("No video file", "No video file was received from the server");
        return;
    }
    if (settings.animInputModelFile.empty()) {
        ShowMessage("No model file", "No model file was received from the server");
        return;
    }
    // A clip that is already loaded is kept, so showing a different scan requires clearing it
    // first, as InitVisualizer does. A failed import returns before the player is given the new
    // video.
    if (!loadedInAnimation() && !ImportAnimationFile(settings)) return;

    if (videoPlayer) {
        engine::VideoPlayer& player = videoPlayer->player();
        player.Stop();
        player.SetUrl(settings.videoFile);
        player.Prepare();
    }
    if (ResizeVideoContainer* screen = ResizeVideoContainer::instance()) screen->SetVideoDisplayEnabled(true);
    PrepVideoAudioPlayback();
}

bool PlaybackController::ImportAnimationFile(const ViewerSettings& settings) {
    engine::ModelImporterOptions options;
    options.animationWrapMode = engine::AnimationWrapMode::Loop;
    // The clip is driven through the Animation component fetched below, so it has to be imported
    // in the legacy form.
    options.useLegacyAnimations = true;
    // SyncVideoAndModelPlayback sets the clip's time from the video, so it must not start running
    // by itself.
    options.autoPlayAnimations = false;
    // The file serves as a source of motion for other models, so its own meshes and materials are
    // not needed.
    options.importMeshes = false;
    options.importMaterials = false;
    options.addAssetUnloader = true;
    // The new file is read before the old scan goes, so a file that cannot be read leaves the old one on show.
    AssetLoaderExtended loader;
    const engine::Result<engine::SceneObject*> read =
        loader.LoadFromFile(settings.animInputModelFile, engine::AppFolders::TemporaryCache().string(), &options);
    if (!read) {
        // Both name the host's path, which may be of any length.
        ShowErrorMessage("The animation file \"" + engine::Excerpt(FileName(settings.animInputModelFile), 256) +
                         "\" could not be read: " + engine::Excerpt(read.error(), 4096));
        return false;
    }
    engine::SceneObject* loaded = *read;
    // Init comes before SetAnimationSource, so the retargeting is set up before it receives the
    // new skeleton.
    if (liveHumanoidReTargetingMultipleTargets) liveHumanoidReTargetingMultipleTargets->Init(RigType::Legacy);
    if (loadedObject_) engine::SceneObject::Destroy(loadedObject_.get());
    loadedObject_ = loaded;
    // A file without an animation component still counts as imported: the clip stays null, and the
    // models are then posed through their own animators.
    if (auto* animation = loaded->GetComponent<engine::Animation>()) SetLoadedInAnimation(animation);
    loaded->transform().SetLocalScale(glm::vec3(1.0f));
    loaded->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    // The object stays in the scene for its motion alone, so anything on it that could draw is
    // switched off.
    for (auto* renderer : loaded->GetComponentsInChildren<engine::RendererComponent>(true)) renderer->SetEnabled(false);
    if (liveHumanoidReTargetingMultipleTargets)
        liveHumanoidReTargetingMultipleTargets->SetAnimationSource(*loaded, settings.RigVersion());
    return true;
}

void PlaybackController::PrepVideoAudioPlayback() {
    if (!videoPlayer) return;
    engine::VideoPlayer& player = videoPlayer->player();
    // A new source is made on every load. It is held locally until the player has been pointed at
    // it and only then replaces the old one.
    auto source = std::make_unique<engine::AudioSource>();
    player.SetAudioOutputMode(engine::VideoAudioOutputMode::AudioSource);
    player.EnableAudioTrack(0, true);
    // The new source becomes the target before the old one goes.
    player.SetTargetAudioSource(0, source.get());
    audioSource_ = std::move(source);
}

// Subscribed in OnCreate only when videoPlayer is set, which is why the pointer is used here
// without a test.
void PlaybackController::OnVideoError(const std::string& message) {
    // A player without a source only follows a missing path, which has had its own message.
    const std::string& url = videoPlayer->player().Url();
    if (url.empty()) return;
    ShowErrorMessage("The video \"" + FileName(url) + "\" could not be played: " + message);
}

void PlaybackController::OnPlacedARContent() {
    engine::Log::Info("OnPlacedARContent()");
    if (ModelsInfo* models = modelsInfo.get())
        if (models->manyModelsComboContainer && !models->manyModelsComboContainer->activeSelf())
            SetActiveIfPresent(models->singleModelsComboContainer, true);
    SetActiveIfPresent(outerContentContainer, true);
    if (videoPlayer) videoPlayer->sceneObject().SetActive(true);
    SetActiveIfPresent(button_triggerModelSelectionMenu, true);
    if (isARScene) SetActiveIfPresent(button_triggerBackToPlacing, true);
    isInPlacingMode = false;
}

void PlaybackController::OnApplicationPause(bool paused) {
    // Outside AR, JumpAnimation's own handler pauses and resumes the video, so this one stays out
    // of the way.
    if (!isARScene || engine::Time::time() - sceneStartTime_ < 1.0) return;
    isPaused_ = paused;
    // A video that has not played yet is left alone, so returning to the app does not start it
    // early.
    if (videoPlayer && videoPlayerHasAlreadyPlayed_) {
        if (paused) videoPlayer->player().Stop();
        else videoPlayer->player().Play();
    }
    engine::Log::Info(std::string("ARKitInit(),isPaused:") + (isPaused_ ? "True" : "False"));
}

void PlaybackController::SetScanWarningsUIPanelEnabled(bool enabled) { SetActiveIfPresent(panelScanWarnings, enabled); }

void PlaybackController::ButtonClickHandlerLearnMoreMultiplePeopleWarning() const {
    engine::UrlOpener::Open(multiplePeopleScanWarningLinkURL);
}

void PlaybackController::ButtonClickHandlerLearnMoreEstimatedSensorDataWarning() const {
    engine::UrlOpener::Open(estimatedSensorDataURL);
}

// ---- Leaving ----

void PlaybackController::ButtonClickHandlerBackButton() {
    CommunicationWithNative* bridge = Bridge();
    if (!bridge) return;
    bridge->lastOpenedScanId.clear();
    // The video, the clip and any recording are ended before the bridge is told to hide the
    // viewer, so none of them carries on behind the host's screen.
    if (videoPlayer) videoPlayer->player().Stop();
    SetLoadedInAnimation(nullptr);
    if (ResizeVideoContainer* screen = ResizeVideoContainer::instance()) screen->SetVideoDisplayEnabled(false);
    if (RecordAndShareControls* recorder = RecordAndShareControls::Find()) recorder->CancelRecording();
    // The timed hide is dropped and its work done at once, so no stale timer touches the panel
    // after the viewer is closed.
    StopRoutine(hideInstructionPanel_);
    HideInstructionPanel();
    lastPlayedAnim_.clear();
    SetVisualizerEnabled(false);
    bridge->HideUnitySide();
}

void PlaybackController::ButtonClickHandlerSwitchToARView() {
    // A device held in landscape right keeps that orientation in AR; any other orientation becomes
    // portrait.
    engine::Screen::SetOrientation(engine::Screen::orientation() == engine::ScreenOrientation::LandscapeRight
                                       ? engine::ScreenOrientation::LandscapeRight
                                       : engine::ScreenOrientation::Portrait);
    SwitchToSceneWithFade(arSceneName);
}

void PlaybackController::ButtonClickHandlerSwitchToRegularNonARView() {
    engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
    SwitchToSceneWithFade(studioSceneName);
}

void PlaybackController::SwitchToSceneWithFade(const std::string& targetSceneName) {
    // Without this, an unfinished scrub of a stopped video would make the transport refuse to
    // resume.
    if (PlaybackTransport* transport = PlaybackTransport::Find()) transport->SetVideoWasPlayingBeforeScrubbing(true);
    // A second press restarts the switch instead of letting two run and load the scene twice.
    StopRoutine(switchRoutine_);
    switchRoutine_ = StartRoutine(SwitchScene(targetSceneName));
}

// The name is taken by value because the routine outlives the call; a reference could dangle after
// the first wait.
engine::Routine PlaybackController::SwitchScene(std::string targetSceneName) {
    if (CommunicationWithNative* bridge = Bridge()) bridge->SetWarmingUpMessageEnabled(true);
    FadeScreen::Instance().FadeSceneOut(0.5f);
    // Slightly longer than the half-second fade, so the scene is swapped once the screen is
    // covered.
    co_await engine::WaitSeconds{0.6};
    if (engine::SceneManager::GetSceneByName(studioSceneName)) engine::SceneManager::UnloadSceneAsync(studioSceneName);
    else if (engine::SceneManager::GetSceneByName(arSceneName)) engine::SceneManager::UnloadSceneAsync(arSceneName);
    // Requested in the same step as the unload, since a wait in between could end this routine
    // along with its scene. Loading additively keeps the other open scenes.
    engine::SceneManager::LoadScene(targetSceneName, engine::LoadSceneMode::Additive);
}

void PlaybackController::ButtonClickHandlerGoToMenu() {
    if (const engine::Scene* current = engine::SceneManager::GetActiveScene())
        engine::SceneManager::LoadScene(current->buildIndex() + 1, engine::LoadSceneMode::Single);
}

// ---- Video-synced posing ----

float PlaybackController::VideoFrameProgress() const {
    // Callers check videoPlayer first. Frame 75 of 300 gives 75 / 3 * 0.01 = 0.25. A frame count
    // of 0 gives NaN or an infinity, so the result must be tested before it is used as a time.
    const engine::VideoPlayer& player = videoPlayer->player();
    const float frame = static_cast<float>(player.Frame());
    const float frameCount = static_cast<float>(static_cast<double>(player.FrameCount()));
    return frame / (frameCount / 100.0f) * 0.01f;
}

void PlaybackController::OnUpdate() {
    AdaptToScreenSizeChange();
    // Runs before the interface is faded, so the pointer state is already that of the current
    // frame.
    TrackPointer();
    UpdateCamerasViewport();
    CheckScreenOrientation();
    if (!isARScene) CheckBottomPanel();
    FadeUIWhenIdle();
    if (!videoPlayer) return;
    // Evaluated at each call. During a drag the slider leads, because the video's frame may lag
    // behind the pointer.
    const auto progress = [this] {
        const bool dragging = !isARScene && videoSlider && videoScrubBarController_ && videoScrubBarController_->isDragging();
        return dragging ? videoSlider->value() : VideoFrameProgress();
    };
    // When the package character takes the pose, the built-in models are skipped for this frame.
    if (SyncPackageCharacter(progress())) return;
    ModelsInfo* models = modelsInfo.get();
    if (!models) return;
    for (std::size_t i = 0;; ++i) {
        // The selection and its list are read again on every pass, so a change made during the
        // loop cannot lead to an index past the end.
        const int selected = currentlySelectedModelIndex;
        if (selected < 0 || selected >= static_cast<int>(models->modelItems.size())) return;
        const auto& animators = models->modelItems[static_cast<std::size_t>(selected)].modelAnimators;
        if (i >= animators.size()) return;
        // Handed over through the member, because SyncVideoAndModelPlayback works on
        // modelAnimator_ rather than on a parameter.
        modelAnimator_ = animators[i].get();
        SyncVideoAndModelPlayback(progress());
    }
}

void PlaybackController::SyncVideoAndModelPlayback(float incomingValue) {
    if (!videoPlayer) return;
    engine::VideoPlayer& player = videoPlayer->player();
    const bool dragging = videoScrubBarController_ && videoScrubBarController_->isDragging();
    // With the video paused and no drag under way, the models keep their last pose.
    if (!player.IsPlaying() && !dragging) return;
    if (player.IsPlaying()) {
        if (!videoPlayerHasAlreadyPlayed_) {
            // The first playback counts only once the player is prepared. From then on the flag
            // also lets JumpAnimation resume on enable and lets scrubbing pose the models.
            if (!player.IsPrepared()) return;
            videoPlayerHasAlreadyPlayed_ = true;
        }
    } else if (!videoPlayerHasAlreadyPlayed_) {
        return;
    }
    if (!modelAnimator_ || !modelAnimator_->sceneObject().activeInHierarchy()) return;

    engine::Animation* clip = loadedInAnimation();
    if (!clip) {
        // Without an imported clip, the animator is placed at the video's progress. The test keeps
        // out the NaN or infinity that a frame count of 0 produces.
        const float progress = VideoFrameProgress();
        if (std::isfinite(progress)) modelAnimator_->Play("", 0, progress);
        return;
    }
    // Looked up once per clip: an 8 second clip stores 0.08 seconds as one percent. Clearing the
    // name elsewhere makes this run again.
    if (lastPlayedAnim_.empty()) {
        lastPlayedAnim_ = GetCurrentPlayingAnimationClip();
        if (const engine::AnimationState* state = clip->GetState(lastPlayedAnim_))
            animDurationOnePercent_ = state->length() / 100.0f;
    }
    engine::AnimationState* state = clip->GetState(lastPlayedAnim_);
    if (!state) return;
    const double frameRate = player.FrameRate();
    // Written as a negation so that NaN is refused along with 0 and negative rates. Clearing the
    // name repeats the lookup on the next call.
    if (!(frameRate > 0.0)) {
        lastPlayedAnim_.clear();
        return;
    }
    if (!std::isnan(static_cast<double>(player.Frame()) / frameRate)) {
        // Progress 0.25 in an 8 second clip gives 0.25 * 100 * 0.08 = 2 seconds.
        const float time = incomingValue * 100.0f * animDurationOnePercent_;
        // Also refuses negative infinity, which an unknown frame count gives before the first picture.
        if (!std::isfinite(time)) {
            lastPlayedAnim_.clear();
            return;
        }
        state->time = time;
    }
    // The import sets the clip to loop. Playing it once keeps a progress of 1 at the last pose
    // instead of wrapping round to the first.
    state->wrapMode = engine::AnimationWrapMode::Once;
    // A stopped clip is played just long enough to apply the pose at the time set above, then
    // stopped so that it does not advance by itself. A clip that is already running only has its
    // time corrected.
    if (!clip->IsPlaying(lastPlayedAnim_)) {
        clip->Play(lastPlayedAnim_);
        clip->Sample();
        clip->Stop(lastPlayedAnim_);
    }
}

std::string PlaybackController::GetCurrentPlayingAnimationClip() const {
    const engine::Animation* clip = loadedInAnimation();
    if (!clip) return {};
    const auto states = clip->states();
    // The first state stands for the whole clip. With no clip or no states the name is empty.
    return states.empty() ? std::string() : states.front()->name();
}

void PlaybackController::SetLoadedInAnimPlaying(bool newState) {
    engine::Animation* clip = loadedInAnimation();
    if (!clip || !videoPlayer || clip->isPlaying() == newState) return;
    // Asking for playback while the video stands still stops the clip instead, so it cannot run
    // ahead of the picture.
    if (newState && videoPlayer->player().IsPlaying()) clip->Play(lastPlayedAnim_);
    else clip->Stop();
}

void PlaybackController::ButtonClickHandlerToggleVideo() {
    userSettingVideoEnabled_ = !userSettingVideoEnabled_;
    // Also written to the shared settings record, so other readers of that record see the user's
    // choice.
    if (CommunicationWithNative* bridge = Bridge()) bridge->viewerSettings().showVideo = userSettingVideoEnabled_;
    if (ResizeVideoContainer* screen = ResizeVideoContainer::instance()) {
        screen->SetVideoDisplayEnabled(userSettingVideoEnabled_);
        for (const auto& part : screen->videoPlayerVisualParts()) SetActiveIfPresent(part, userSettingVideoEnabled_);
    }
}

void PlaybackController::ButtonClickHandlerToggleAudio() {
    const bool wasOn = userSettingAudioEnabled_;
    userSettingAudioEnabled_ = !userSettingAudioEnabled_;
    // This changes the application's overall output volume, not just that of the video.
    engine::AudioOutput::Instance().SetVolume(wasOn ? 0.0f : 1.0f);
    if (!wasOn && audioSource_) audioSource_->SetVolume(1.0f);
}

void PlaybackController::ButtonClickHandlerToggleLayerPanel() {
    layerPanelOpen_ = !layerPanelOpen_;
    SetLayerPanelOpen(layerPanelOpen_);
}

void PlaybackController::SetLayerPanelOpen(bool newState) {
    SetActiveIfPresent(buttonToggleVideo, newState);
    SetActiveIfPresent(buttonToggleAudio, newState);
    // The stored flag also lengthens the idle wait, and a visible video button makes FadeOutUI
    // refuse, so an open panel does not fade away in use.
    layerPanelOpen_ = newState;
}

// ---- The camera mode's hint ----

void PlaybackController::OnCameraMovementModeChanged(bool manual) {
    if (manual) {
        ShowManualCamModeInstruction();
        return;
    }
    StopRoutine(hideInstructionPanel_);
    HideInstructionPanel();
}

void PlaybackController::ShowManualCamModeInstruction() {
    // The hint appears once in this controller's lifetime, however often the mode changes.
    if (manualCamModeInstructionShown_) return;
    manualCamModeInstructionShown_ = true;
    const BottomPanelReferences* panel = CurrentBottomPanel();
    // Remembered so that the later hide reaches the panel that was shown, even if the current one
    // has changed by then.
    currentInstructionPanel_ = panel ? panel->panelManualCamModeInstructionMobile : nullptr;
    SetActiveIfPresent(currentInstructionPanel_, true);
    hideInstructionPanel_ = Extensions::CallDelayed(*this, kInstructionShownFor, [this] { HideInstructionPanel(); });
}

void PlaybackController::HideInstructionPanel() { SetActiveIfPresent(currentInstructionPanel_, false); }

// ---- Pointer tracking and the idle fade of the interface ----

void PlaybackController::TrackPointer() {
    anyTouchJustStarted_ = false;
    bool touchOverUI = false;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        anyTouchJustStarted_ = anyTouchJustStarted_ || touch.phase == engine::TouchPhase::Began;
        touchOverUI = touchOverUI || engine::Input::IsPointerOverUI(touch.position);
    }
    // The plain query covers the mouse; touches were tested one by one above, and one over the
    // interface is enough.
    isPointerOverUI_ = engine::Input::IsPointerOverUI() || touchOverUI;
    // Recorded at the moment of the press and kept until release, so a drag that starts on a
    // control still counts as the interface's after leaving it.
    if (engine::Input::GetMouseButtonDown(0) || (anyTouchJustStarted_ && engine::Input::touchCount() > 0))
        pressStartedOverUI_ = isPointerOverUI_;
    if (engine::Input::GetMouseButtonUp(0)) pressStartedOverUI_ = false;
}

void PlaybackController::FadeUIWhenIdle() {
    const float now = static_cast<float>(engine::Time::time());
    const glm::vec2 mouse = engine::Input::mousePosition();
    const bool interaction = engine::Input::anyKeyDown() || mouse.x != prevFrameMouseX_ || mouse.y != prevFrameMouseY_;
    if (interaction) {
        timeOfLastUserScreenInteraction_ = now;
        // Fades in once per idle period, since FadeOutUI resets the flag. A gesture with two or
        // more fingers does not bring the interface back.
        if (!triggeredFadeIn_ && engine::Input::touchCount() <= 1) {
            if (settingAutoFadeOutUI_) {
                triggeredFadeOut_ = false;
                FadeUI(1.0f, kUIFadeTime);
            }
            triggeredFadeIn_ = true;
        }
    }
    const JumpAnimation* transport = JumpAnimation::instance();
    const bool touring = transport && transport->cameraAutomaticMovementAnimationOn;
    // A multi-finger gesture clears the interface at once instead of waiting for the idle time,
    // except in AR or during the camera tour.
    if (!isARScene && !touring && engine::Input::touchCount() > 1 && !triggeredFadeOut_) {
        FadeOutUI();
        triggeredFadeOut_ = true;
    }
    if (!triggeredFadeOut_) {
        CommunicationWithNative* bridge = Bridge();
        // Chosen anew every frame, so opening the layer panel lengthens a wait that is already
        // running.
        waitForUserScreenInteractionDuration = bridge && bridge->isFirstUserInactivity ? kFirstInactivityWait
                                               : layerPanelOpen_                        ? kOpenPanelWait
                                                                                        : kIdleWait;
        // With the last interaction at 10.0 and a wait of 2.5, the fade starts on the first frame
        // after 12.5. The longer first wait is then used up.
        if (now - timeOfLastUserScreenInteraction_ > waitForUserScreenInteractionDuration) {
            if (bridge) bridge->isFirstUserInactivity = false;
            FadeOutUI();
            triggeredFadeOut_ = true;
        }
    }
    // A press makes the groups respond again at once, without waiting for their alpha to return.
    if (engine::Input::GetMouseButtonDown(0)) SetUIInteractionEnabled(true);
    // Stored at the end, because the comparison above needs the previous frame's position.
    prevFrameMouseX_ = mouse.x;
    prevFrameMouseY_ = mouse.y;
}

void PlaybackController::FadeInUI() {
    if (!settingAutoFadeOutUI_) return;
    triggeredFadeOut_ = false;
    FadeUI(1.0f, kUIFadeTime);
}

void PlaybackController::FadeOutUI() {
    if (!settingAutoFadeOutUI_) return;
    // An open layer panel or settings panel keeps the whole interface visible.
    if (buttonToggleVideo && buttonToggleVideo->activeInHierarchy()) return;
    if (ScanSettingsPanel && ScanSettingsPanel->activeSelf()) return;
    // Lets the next interaction fade the interface in again.
    triggeredFadeIn_ = false;
    FadeUI(0.0f, kUIFadeTime);
}

void PlaybackController::FadeUI(float targetValue, float targetDuration) {
    for (CanvasGroupTweenedElement& element : canvasGroupsToFade) {
        // A fade still under way would fight the new one over the same alpha. An id of -1 means
        // that none has been started.
        if (element.tweenId != -1) engine::Tweener::Kill(element.tweenId);
        engine::CanvasGroup* group = element.canvasGroup.get();
        if (!group) continue;
        if (targetValue != 0.0f) {
            element.tweenId = engine::Tweener::Alpha(*group, targetValue, targetDuration).id();
            SetUIInteractionEnabled(true);
        } else {
            // Input is cut when the fade begins rather than when it ends, so a group on its way
            // out stops taking clicks straight away.
            group->blocksRaycasts = false;
            group->interactable = false;
            element.tweenId =
                engine::Tweener::Alpha(*group, 0.0f, targetDuration).SetOnComplete([this] { DisableUIInteraction(); }).id();
        }
    }
}

void PlaybackController::SetUIInteractionEnabled(bool state) {
    // Covers all the listed groups at once, so FadeUI's call for one group also makes the others
    // respond.
    for (const CanvasGroupTweenedElement& element : canvasGroupsToFade) {
        if (engine::CanvasGroup* group = element.canvasGroup.get()) {
            group->blocksRaycasts = state;
            group->interactable = state;
        }
    }
}

}  // namespace quorrix
