#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/ErrorResponse.h"
#include "api/QuorrixAPIRouter.h"
#include "bridge/CommunicationWithNative.h"
#include "common/DeployTargetController.h"
#include "bridge/StudioController.h"
#include "common/ViewerSceneNames.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Rect.h"
#include "engine/video/VideoPlayerComponent.h"
#include "engine/os/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "motion/retarget/CreditsUI.h"
#include "motion/retarget/DynamicBoneExt.h"
#include "ui/StretchWithLimit.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "motion/retarget/ModelsInfo.h"
#include "overlays/CanvasGroupTweenedElement.h"
#include "viewer/studio/DownloadableFBXInfo.h"
#include "viewer/studio/PlaybackTransport.h"

#include <vector>

namespace quorrix {

class BottomPanelReferences;
class InspectorPanelScanMetaDataController;

// The hosted viewer's controller, one per viewer scene (studio or AR): it applies the host's viewer settings
// (loads the scan, picks the rig generation, the default characters and the environment), poses the
// characters at the video's frame every frame, and leaves the viewer or switches between studio and AR.
class PlaybackController : public engine::Behaviour, public StudioController {
public:
    static constexpr const char* studioSceneName = studioViewerSceneName;
    static constexpr const char* arSceneName = arViewerSceneName;

    // Scene data, set by the scene builder; every reference may be empty unless said otherwise.

    // The content on show: the first frames' cover, the containers, the source video and the characters.
    engine::Ref<engine::SceneObject> firstFrame;
    engine::Ref<engine::SceneObject> visualizerContainer;
    engine::Ref<engine::SceneObject> outerContentContainer;
    engine::Ref<engine::VideoPlayerComponent> videoPlayer;  // required
    engine::Ref<LiveHumanoidReTargetingMultipleTargets> liveHumanoidReTargetingMultipleTargets;
    engine::Ref<ModelsInfo> modelsInfo;

    // Where the settings and the deploy-target flags come from.
    engine::Ref<CommunicationWithNative> communicationWithNative;  // looked up when empty
    std::shared_ptr<const DeployTargetController> deployTargetController;

    // The bottom panels and the panels' scrub slider.
    engine::Ref<engine::SceneObject> bottomPanelMobile;
    engine::Ref<engine::SceneObject> bottomPanelDesktop;
    engine::Ref<engine::Slider> videoSlider;

    // Buttons and panels that the controller shows, hides or enables.
    engine::Ref<engine::SceneObject> quorrixWatermarkButton;
    engine::Ref<engine::Button> buttonSwitchToARVisualizer;
    engine::Ref<engine::SceneObject> backButton;
    engine::Ref<engine::SceneObject> toggleListButton;
    engine::Ref<engine::SceneObject> buttonEditScanName;
    engine::Ref<engine::SceneObject> scanNameInputField;
    engine::Ref<engine::SceneObject> ScanSettingsPanel;
    bool scanSettingsPanelEnabled = false;
    engine::Ref<engine::SceneObject> fileBrowserUIContainer;
    engine::Ref<engine::SceneObject> button_triggerModelSelectionMenu;
    engine::Ref<engine::SceneObject> button_triggerBackToPlacing;
    engine::Ref<engine::SceneObject> canvasDemoModelSwap;
    engine::Ref<engine::SceneObject> buttonToggleVideo;
    engine::Ref<engine::SceneObject> buttonToggleAudio;

    // The scan warnings and the help pages of the service's web site about them (settings).
    engine::Ref<engine::SceneObject> panelScanWarnings;
    engine::Ref<engine::SceneObject> scanWarning_multiplePeople;
    engine::Ref<engine::SceneObject> scanWarning_estimatedSensorData;
    std::string multiplePeopleScanWarningLinkURL = engine::Settings::GetOr("help_multiple_people_url", "");
    std::string estimatedSensorDataURL = engine::Settings::GetOr("help_estimated_sensor_data_url", "");

    // The ground-drawing variants for scans before AI version 3.0.0.
    engine::Ref<engine::SceneObject> cameraGround;
    std::uint32_t layerMaskMainCamMaskForRenderingTrick = ~0u;
    std::uint32_t layerMaskMainCamMaskForRenderingTrick2 = ~0u;
    bool settingDoRenderingTechniqueForFootLockLook = false;
    bool settingDoRenderingTechniqueForFootLockLook2 = false;

    // The interface groups that fade out while the user only watches, and the idle time before they do.
    std::vector<CanvasGroupTweenedElement> canvasGroupsToFade;
    float waitForUserScreenInteractionDuration = 5.0f;

    // The scan's metadata panel and the owner's actions.
    engine::Ref<InspectorPanelScanMetaDataController> inspectorPanel;
    engine::Ref<engine::Text> scanPrivacy;
    engine::Ref<engine::Text> scanExplore;
    // The input and label of the last rename or description edit: a late answer updates that field.
    engine::Ref<engine::InputField> scanTitle;
    engine::Ref<engine::InputField> scanDescription;
    engine::Ref<engine::Text> scanTitleValue;
    engine::Ref<engine::Text> scanDescriptionValue;
    // The last privacy request came from the user's click (a follow-up request never chains further).
    bool triggeredByUser = false;
    bool isPostLiked = false;
    engine::Ref<engine::UiImage> likeButtonImage;
    std::shared_ptr<engine::Sprite> likeButtonToggledOnIcon;
    std::shared_ptr<engine::Sprite> likeButtonToggledOffIcon;
    engine::Ref<engine::UiImage> ScanSettingsPanelButtonImage;
    std::shared_ptr<engine::Sprite> ScanSettingsPanelButtonSpriteSelected;
    std::shared_ptr<engine::Sprite> ScanSettingsPanelButtonSpriteNotSelected;
    engine::Ref<engine::SceneObject> sharePanel;
    engine::Ref<engine::InputField> shareInputLabel;
    bool shareViewIsOpen = false;
    // The service's support address and web pages (settings).
    std::string supportEmail = engine::Settings::GetOr("support_email", "");
    std::string scanPageBaseURL = engine::Settings::GetOr("scan_page_url", "");
    std::string fallbackScanPageURL = engine::Settings::GetOr("fallback_scan_page_url", "");
    std::string learnPageURL = engine::Settings::GetOr("learn_page_url", "");

    // The FBX download: the service's client, its last answer and the colour of links in messages.
    std::shared_ptr<QuorrixAPIRouter> router;
    DownloadableFBXInfo downloadableFBXInfo;
    std::string highlightTextColor = "#94B6EC";

    // The model menu: the entry on show, its credits, the menu's panel and the button that opens it, and the
    // demo mode that cycles through the entries.
    int currentlySelectedModelIndex = 0;
    engine::Ref<CreditsUI> creditsUI;
    engine::Ref<engine::SceneObject> panelModelSelectionMenu;
    bool panelModelSelectionIsOpen = false;
    engine::Ref<engine::UiImage> modeSelectionImage;
    std::shared_ptr<engine::Sprite> modeSelectionButtonSpriteSelected;
    std::shared_ptr<engine::Sprite> modeSelectionButtonSpriteNotSelected;
    bool demoModeSwapThroughModelsEnabled = false;
    bool allowUIInteractionDuringAutoModelSwap = true;
    bool isInPlacingMode = true;

    // The model menu's sizes follow the full-screen rectangle's width.
    engine::Ref<engine::RectTransform> fullscreenRect;
    engine::Ref<StretchWithLimit> modelSelectionWidthControl;
    engine::Ref<StretchWithLimit> heightControlPanelModelSelection;
    engine::Ref<StretchWithLimit> heightControlBGPanelModelSelection;
    engine::Ref<StretchWithLimit> heightControlScrollViewPanelModelSelection;
    engine::Ref<engine::RectTransform> creditsRect;
    int previousScreenWidth = -1;
    int previousScreenHeight = -1;

    // The left list panel pushes these rectangles (and the studio canvas) aside.
    std::vector<engine::Ref<engine::RectTransform>> itemsAffectedByLeftPanelOffset;
    float leftPanelOffset = 186.0f;
    float leftPanelPos = 0.0f;
    engine::Ref<engine::UiImage> toggleListButtonImage;
    std::shared_ptr<engine::Sprite> toggleListButtonSprite_on;
    std::shared_ptr<engine::Sprite> toggleListButtonSprite_off;

    // Orientation and the cameras that draw the 3D view beside the panels.
    engine::ScreenOrientation currentScreenOrientation = engine::ScreenOrientation::Portrait;
    float prevFrameScreenWidth = 0.0f;
    float prevFrameScreenHeight = 0.0f;
    std::vector<engine::Ref<engine::Camera>> camerasToAdjustForBottomMenu;
    engine::Rect camerasTargetPixelRect;
    bool settingAdjustCamRectForLeftMenu = false;
    engine::Ref<engine::RectTransform> switchToOtherVisualizerButtonRectTransform;
    bool isStandalone = false;

    // The bottom panel's state: open or closed, sliding, and the user's own wish.
    bool testingAllowBottomMenuInEditor = true;
    bool bottomMenuIsOpen = false;
    bool bottomMenuIsMoving = false;
    bool isShowingBottomInfoPanelToggledOnByUser = true;
    bool prevFrameIsShowingBottomInfoPanelEnabled = true;
    bool prevFrameIsShowingBottomInfoPanelToggledOnByUser = false;

    // Which viewer scene this is, and the video's sound.
    bool isARScene = true;
    bool isEditor = false;
    std::uint16_t audioTrackCount = 1;

    // The controller of the loaded viewer scene, or null.
    static PlaybackController* instance();

    // Read by AR placement: whether content may be placed again once placed.
    bool settngAllowPlacingWhileAlreadyPlaced = true;

    engine::Animation* loadedInAnimation() const { return loadedInAnimation_.get(); }
    // A clip also becomes the previous one; empty leaves the previous one as it was.
    void SetLoadedInAnimation(engine::Animation* animation);
    // The object built from the scan's animation file, or null.
    engine::SceneObject* loadedObject() const { return loadedObject_.get(); }
    // The clip state being driven; empty until it is looked up.
    const std::string& lastPlayedAnim() const { return lastPlayedAnim_; }
    const DeployTargetSettings* currentDeploySettings() const;
    // Always the mobile bottom panel's references; null without them.
    BottomPanelReferences* CurrentBottomPanel() const;
    bool videoPlayerHasAlreadyPlayed() const { return videoPlayerHasAlreadyPlayed_; }

    // StudioController.
    void ApplySettings() override;
    void InitVisualizer() override;
    void ResetPreviousAnimData() override;
    void SetVisualizerEnabled(bool newState) override;
    void RestorePreviousAnimation() override;
    void ResumePlay() override;
    std::string PrepTextForTMProLinkDisplay(const std::string& text) override;
    void EditScanDescriptionSuccess() override;
    void EditScanDescriptionError() override;
    void DeleteScanSuccess() override;
    void DeleteScanError() override;
    void AccessUpdateSuccess() override;
    void ToggleExploreSuccess() override;
    void RenameScanSuccess() override;
    void RenameScanError() override;

    // The owner's actions, sent to the host; the record changes only when the host confirms.
    void SetLabelReferences(engine::Text* privacyLabel, engine::Text* exploreLabel);
    void RenameScanName(const std::string& text, engine::InputField* input, engine::Text* label);
    void EditScanDescription(const std::string& text, engine::InputField* input, engine::Text* label);
    void ToggleUploadPrivacy(bool isTriggeredByUserClick);
    void ToggleExplorePrivacy(bool isTriggeredByUserClick);
    virtual void ShowDeleteScanPrompt(engine::SceneObject* scanItem);
    virtual void DeleteScan(engine::SceneObject* scanItem);
    virtual void OnDeleteScanRequestFailure(const ErrorResponse& error);
    void ButtonClickHandlerToggleScanSettingsPanel();
    void SetLikeButtonPressedLook(bool liked);
    void ButtonClickHandlerToggleLike();
    // Records the 3D view and shares the video, when the scene can record.
    void ButtonClickHandlerShare() { ButtonClickHandlerSharePost(); }
    void ButtonClickHandlerSharePost();
    void ButtonClickHandlerShareTwitter();
    void ButtonClickHandlerShareFB();
    void ButtonClickHandlerShareLinkedIn();
    void ButtonClickHandlerShareEmail();
    void ButtonClickHandlerCopyEmbedCode();
    void ButtonClickHandlerQuorrixWatermark();
    void TriggerLink_FAQ_Performance() const;
    void ShowShareView(const std::string& shareText);
    void HideShareView();
    // "The operation couldn't be completed..." with the support address.
    std::string SupportText() const;

    // The scan as an FBX file: the download record first, then the file to where the user chooses.
    void ButtonClickHandlerDownloadScanFBX();
    virtual void OnDownloadScanFBXRequestFailure(const ErrorResponse& error);
    void OnAsyncSaveFileDialogSelection(const std::vector<std::string>& paths);

    // The model menu. Indices below 0 or past the last entry select entry 0.
    void ButtonClickHandlerSetModel(int index);
    void SetModelAndAutoSwapMode(int index, bool autoSwap);
    void SetDemoModeSwapModelsEnabled(bool on);
    void DemoModeSwapModels();
    void SetModelSelectionMenuVisible(bool state);
    void ToggleModelSelectionMenu();
    // A character placed from a model package stands in for the chosen entry's characters and plays the scan,
    // its spring bones stepping once a frame, until an entry is chosen again.
    void ShowPackageCharacter(engine::SceneObject& character);
    engine::SceneObject* packageCharacterOnShow() const { return packageOnShow_ ? packageCharacter_.get() : nullptr; }
    void ButtonClickHandlerTriggerBackToPlacing();

    // The layout for the screen's size and orientation, and the cameras' viewports.
    void AdaptToScreenSizeChange();
    void AdjustModelSelectionPanelForScreenDimensions();
    bool listToggleIsOn() const { return listToggleIsOn_; }
    void OnListToggleToggled();
    void ApplyOffsetsToUIElements();
    void UpdateViewPortRectsForLeftMenu();
    void HandleScreenOrientationChange();
    void UpdateUILayoutForScreenOrientation();
    void UpdateCamerasViewport();
    void UpdateViewportRects();
    // The rectangle's place (x from the left, y from the top) and size in screen pixels.
    static engine::Rect RectTransformToScreenSpace(const engine::RectTransform& t);
    void CompletedBottomMenuCausedReizing();

    // The bottom panel.
    bool isShowingBottomInfoPanelEnabled() const;
    void ButtonClickHandlerToggleBottomInfo() { isShowingBottomInfoPanelToggledOnByUser = !isShowingBottomInfoPanelToggledOnByUser; }

    void LoadContent();
    void OnPlacedARContent();
    void ButtonClickHandlerBackButton();
    void ButtonClickHandlerSwitchToARView();
    void ButtonClickHandlerSwitchToRegularNonARView();
    void SwitchToSceneWithFade(const std::string& targetSceneName);
    void ButtonClickHandlerGoToMenu();
    void ButtonClickHandlerShowScanWarningsUIPanel() { SetScanWarningsUIPanelEnabled(true); }
    void ButtonClickHandlerHideScanWarningsUIPanel() { SetScanWarningsUIPanelEnabled(false); }
    void SetScanWarningsUIPanelEnabled(bool enabled);
    void ButtonClickHandlerLearnMoreMultiplePeopleWarning() const;
    void ButtonClickHandlerLearnMoreEstimatedSensorDataWarning() const;

    // Video-synced posing: each frame every animator of the chosen entry in turn becomes the one posed.
    void SetModelAnimator(engine::Animator* animator) { modelAnimator_ = animator; }
    void SyncVideoAndModelPlayback(float incomingValue);
    std::string GetCurrentPlayingAnimationClip() const;
    void SetLoadedInAnimPlaying(bool newState);
    void ButtonClickHandlerToggleVideo();
    void ButtonClickHandlerToggleAudio();
    void ButtonClickHandlerToggleLayerPanel();
    void SetLayerPanelOpen(bool newState);

    // The camera mode's hint, shown once when the camera first turns manual.
    void OnCameraMovementModeChanged(bool manual);
    void ShowManualCamModeInstruction();
    void HideInstructionPanel();

    // Pointer over the interface now, and whether the current press began over it (read by camera input).
    bool IsMouseOverUI() const { return isPointerOverUI_; }
    bool WasMouseOverUIAtPress() const { return pressStartedOverUI_; }
    void FadeInUI();
    void FadeOutUI();
    void FadeUI(float targetValue, float targetDuration);
    void SetUIInteractionEnabled(bool state);
    void DisableUIInteraction() { SetUIInteractionEnabled(false); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    CommunicationWithNative* Bridge();
    // Logs the handler and the record's link, then opens the link (made safe to open when `escape`).
    void OpenShareLink(const std::string& handler, const std::string& name, std::string ViewerSettings::*field,
                       bool escape);
    void ApplySettingsFromDeploySettings();
    void ApplyGroundRenderingTrick();
    // False (with the message shown) when the file cannot be read; the previous scan stays then.
    bool ImportAnimationFile(const ViewerSettings& settings);
    void PrepVideoAudioPlayback();
    float VideoFrameProgress() const;
    void OnVideoError(const std::string& message);
    void TrackPointer();
    void FadeUIWhenIdle();
    void CheckScreenOrientation();
    void CheckBottomPanel();
    engine::Routine ForceAdaptToScreenSizeOnce();
    engine::Routine RepeatDemoModeSwap();
    // Poses the package character on show at the video's frame; false when none is on show.
    bool SyncPackageCharacter(float progress);
    // Back to the chosen entry's characters: the package character's parts are no longer posed or stepped.
    void LeavePackageCharacter();
    engine::Routine SwitchScene(std::string targetSceneName);

    // The scan on show and its clip.
    engine::Ref<engine::SceneObject> loadedObject_;
    engine::Ref<engine::Animation> loadedInAnimation_;
    engine::Ref<engine::Animation> previousLoadedInAnimation_;
    std::string lastPlayedAnim_;
    float animDurationOnePercent_ = 0.0f;

    // The video and its sound.
    bool videoPlayerHasAlreadyPlayed_ = false;
    engine::Ref<engine::Animator> modelAnimator_;
    PlaybackTransport* videoScrubBarController_ = nullptr;
    std::unique_ptr<engine::AudioSource> audioSource_;

    // The viewer's own state.
    float sceneStartTime_ = 0.0f;
    bool isPaused_ = false;
    bool settingAutoFadeOutUI_ = true;
    bool listToggleIsOn_ = true;
    engine::RoutineHandle demoModeSwap_;
    // The last placed package character (kept, hidden, once an entry is chosen again), and while it is on
    // show its animator and spring bones, found once when it is placed.
    engine::Ref<engine::SceneObject> packageCharacter_;
    bool packageOnShow_ = false;
    engine::Ref<engine::Animator> packageAnimator_;
    std::vector<engine::Ref<DynamicBoneExt>> packageSpringBones_;
    bool userSettingVideoEnabled_ = true;
    bool userSettingAudioEnabled_ = true;
    bool layerPanelOpen_ = false;

    // Pointer tracking and the idle fade.
    bool isPointerOverUI_ = false;
    bool pressStartedOverUI_ = false;
    bool anyTouchJustStarted_ = false;
    bool triggeredFadeIn_ = false;
    bool triggeredFadeOut_ = false;
    float timeOfLastUserScreenInteraction_ = 0.0f;
    float prevFrameMouseX_ = 0.0f;
    float prevFrameMouseY_ = 0.0f;

    // The camera mode's hint.
    bool manualCamModeInstructionShown_ = false;
    engine::Ref<engine::SceneObject> currentInstructionPanel_;
    engine::RoutineHandle hideInstructionPanel_;
    engine::RoutineHandle switchRoutine_;
    static inline engine::Ref<PlaybackController> instance_;
};

}  // namespace quorrix
