/*
 * Fits the studio's panels, buttons and camera viewports to the screen size, its orientation and
 * two movable panels, the left list and the bottom info panel. The Check and Adapt methods compare
 * the present state with values stored on the previous call and act only on a difference.
 * leftPanelOffset links the parts: the list toggle sets it, the canvas items are inset by it, and
 * both viewport methods start the 3D view at it. UpdateCamerasViewport follows the bottom panel
 * while it moves; CompletedBottomMenuCausedReizing must come once it rests, to set the final
 * rectangle.
 */
#include <algorithm>
#include <sstream>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "screen/ScenesController.h"
#include "viewer/studio/BottomPanelReferences.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

namespace {

// Serves both as the inset of the 3D view when the list is open and as the distance the canvas
// slides left when it is closed.
constexpr float kListPanelWidth = 186.0f;
constexpr float kSwitchButtonLandscapeX = -22.0f;
constexpr float kSwitchButtonPortraitX = -15.0f;
constexpr float kLandscapeFieldOfView = 45.0f;
constexpr float kPortraitFieldOfView = 60.0f;
constexpr float kMinViewportSide = 10.0f;
constexpr float kWideModelMenuFrom = 560.0f;

// The model menu's limits for one width class of the full screen.
struct ModelMenuSizes {
    float width, panelHeight, backgroundHeight, scrollViewHeight, creditsTop, creditsBottom;
};
constexpr ModelMenuSizes kNarrowModelMenu{88.0f, 361.0f, 338.0f, 337.0f, -375.14f, -158.2f};
constexpr ModelMenuSizes kWideModelMenu{205.1f, 394.0f, 213.0f, 210.0f, -239.4f, -81.399f};

void SetLimitHeight(const engine::Ref<StretchWithLimit>& control, float height) {
    if (control) control->limitHeight = height;
}

// The width left to the 3D view beside the list panel.
float ViewWidth(float offset) {
    const float screenWidth = static_cast<float>(engine::Screen::width());
    // With a 1000 pixel wide screen and an offset of 186 the view gets 814; on a 190 pixel screen
    // the remaining 4 are raised to the minimum of 10, so the view never shrinks to nothing.
    return std::clamp(std::max(screenWidth - offset, 0.0f), kMinViewportSide, screenWidth);
}

}  // namespace

void PlaybackController::AdaptToScreenSizeChange() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    if (width == previousScreenWidth && height == previousScreenHeight) return;
    previousScreenWidth = width;
    previousScreenHeight = height;
    AdjustModelSelectionPanelForScreenDimensions();
}

// Lays nothing out itself: after one frame it sets the stored size to -1, which no real screen
// has, so the next AdaptToScreenSizeChange sees a difference and lays out the menu again even at
// the same size.
engine::Routine PlaybackController::ForceAdaptToScreenSizeOnce() {
    co_await engine::NextFrame{};
    previousScreenWidth = previousScreenHeight = -1;
}

void PlaybackController::AdjustModelSelectionPanelForScreenDimensions() {
    if (!modelSelectionWidthControl || !fullscreenRect) return;
    const float fullWidth = fullscreenRect->rect().width;
    std::ostringstream line;
    line << "fullscreenRect.sizeDelta.x:" << fullscreenRect->sizeDelta.x << ",fullscreenRect.rect.width:" << fullWidth
         << ",wantedWidth:" << kWideModelMenu.width;
    engine::Log::Info(line.str());
    // The choice goes by the width of fullscreenRect, not by screen pixels; 559 takes the narrow
    // limits, and exactly 560 already takes the wide ones.
    const ModelMenuSizes& sizes = fullWidth < kWideModelMenuFrom ? kNarrowModelMenu : kWideModelMenu;
    modelSelectionWidthControl->limitWidth = sizes.width;
    SetLimitHeight(heightControlPanelModelSelection, sizes.panelHeight);
    SetLimitHeight(heightControlBGPanelModelSelection, sizes.backgroundHeight);
    SetLimitHeight(heightControlScrollViewPanelModelSelection, sizes.scrollViewHeight);
    if (creditsRect) {
        creditsRect->SetOffsetMax({creditsRect->offsetMax().x, sizes.creditsTop});
        creditsRect->SetOffsetMin({creditsRect->offsetMin().x, sizes.creditsBottom});
    }
}

// ---- The left list panel ----

void PlaybackController::OnListToggleToggled() {
    listToggleIsOn_ = !listToggleIsOn_;
    if (toggleListButtonImage) toggleListButtonImage->sprite = listToggleIsOn_ ? toggleListButtonSprite_on : toggleListButtonSprite_off;
    // Open gives offset 186 and position 0, closed gives offset 0 and position -186. Both must be
    // set before ApplyOffsetsToUIElements reads them.
    leftPanelOffset = listToggleIsOn_ ? kListPanelWidth : 0.0f;
    leftPanelPos = listToggleIsOn_ ? 0.0f : -kListPanelWidth;
    ApplyOffsetsToUIElements();
}

void PlaybackController::ApplyOffsetsToUIElements() {
    engine::RectTransform* studioCanvas = nullptr;
    if (const ScenesController* scenes = engine::FindObjectOfType<ScenesController>()) studioCanvas = scenes->studioCanvasRect.get();
    for (const auto& item : itemsAffectedByLeftPanelOffset) {
        if (!item) continue;
        // The item's right offset goes to 0 and its left offset to the panel's width, while its
        // vertical offsets are kept.
        item->SetOffsetMax({0.0f, item->offsetMax().y});
        item->SetOffsetMin({leftPanelOffset, item->offsetMin().y});
        if (studioCanvas) studioCanvas->SetOffsetMin({leftPanelPos, studioCanvas->offsetMin().y});
    }
}

void PlaybackController::UpdateViewPortRectsForLeftMenu() {
    if (!settingAdjustCamRectForLeftMenu) return;
    // The order is x, y, width, height. This rectangle has the full screen height and takes no
    // account of the bottom panel, unlike the one from UpdateViewportRects, so whichever method
    // runs last decides what the cameras use.
    const glm::vec4 pixels{leftPanelOffset, 0.0f, ViewWidth(leftPanelOffset), static_cast<float>(engine::Screen::height())};
    for (const auto& camera : camerasToAdjustForBottomMenu)
        if (camera) camera->SetPixelRect(pixels);
}

// ---- Orientation ----

void PlaybackController::CheckScreenOrientation() {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (width == prevFrameScreenWidth && height == prevFrameScreenHeight) return;
    prevFrameScreenWidth = width;
    prevFrameScreenHeight = height;
    // A square screen counts as portrait, here and in UpdateUILayoutForScreenOrientation: at 800
    // by 800 neither comparison for landscape holds.
    currentScreenOrientation = height < width ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::Portrait;
    HandleScreenOrientationChange();
}

void PlaybackController::HandleScreenOrientationChange() {
    UpdateUILayoutForScreenOrientation();
    if (JumpAnimation* transport = JumpAnimation::instance()) transport->UpdateUILayoutForScreenOrientation();
    const bool landscape = currentScreenOrientation != engine::ScreenOrientation::Portrait;
    const float fieldOfView = landscape ? kLandscapeFieldOfView : kPortraitFieldOfView;
    for (const auto& camera : camerasToAdjustForBottomMenu)
        if (camera) camera->fieldOfView = fieldOfView;
    std::ostringstream line;
    line << "HandleScreenOrientationChange(),landscape: " << (landscape ? "True" : "False") << ",fieldOfView: " << fieldOfView;
    engine::Log::Info(line.str());
}

void PlaybackController::UpdateUILayoutForScreenOrientation() {
    const bool landscape = engine::Screen::width() > engine::Screen::height();
    if (!isARScene)
        if (const BottomPanelReferences* panel = CurrentBottomPanel(); panel && panel->toggleBottomInfoButton)
            panel->toggleBottomInfoButton->sceneObject().SetActive(!landscape);
    if (engine::RectTransform* button = switchToOtherVisualizerButtonRectTransform.get())
        button->anchoredPosition.x = landscape ? kSwitchButtonLandscapeX : kSwitchButtonPortraitX;
}

// ---- The cameras' viewports ----

void PlaybackController::UpdateCamerasViewport() {
    if (testingAllowBottomMenuInEditor && !isARScene && bottomMenuIsMoving) UpdateViewportRects();
}

void PlaybackController::UpdateViewportRects() {
    const float screenHeight = static_cast<float>(engine::Screen::height());
    const float width = ViewWidth(leftPanelOffset);
    const BottomPanelReferences* panel = CurrentBottomPanel();
    if (testingAllowBottomMenuInEditor && (bottomMenuIsMoving || bottomMenuIsOpen) && panel && panel->topPointOfBottomPanelRect) {
        const engine::Rect top = RectTransformToScreenSpace(*panel->topPointOfBottomPanelRect);
        // top.y counts down from the screen's top, while the camera rectangle counts up from its
        // bottom. On an 800 pixel high screen a top.y of 500 gives bottom 300 and height 500; a
        // panel below the screen, at 850, gives bottom 0 and the full height.
        const float bottom = std::max(0.0f, screenHeight - top.y);
        const float height = std::clamp(std::max(screenHeight - bottom, 0.0f), kMinViewportSide, screenHeight);
        camerasTargetPixelRect = {leftPanelOffset, bottom, width, height};
    } else {
        camerasTargetPixelRect = {leftPanelOffset, 0.0f, width, screenHeight};
    }
    const glm::vec4 pixels{camerasTargetPixelRect.x, camerasTargetPixelRect.y, camerasTargetPixelRect.width,
                           camerasTargetPixelRect.height};
    for (const auto& camera : camerasToAdjustForBottomMenu)
        if (camera) camera->SetPixelRect(pixels);
}

engine::Rect PlaybackController::RectTransformToScreenSpace(const engine::RectTransform& t) {
    // The pivot's place on screen stands for the world position, the screen matrix's axes for the world scale.
    const glm::mat3 toScreen = t.LocalToScreen();
    // glm stores matrices by column: columns 0 and 1 hold the axes and column 2 the translation.
    // Taking the axes' lengths gives the scale and drops any rotation.
    const glm::vec2 world{toScreen[2]};
    const glm::vec2 scale{glm::length(glm::vec2(toScreen[0])), glm::length(glm::vec2(toScreen[1]))};
    const glm::vec2 size = t.size() * scale;
    const float x = world.x + t.anchoredPosition.x;
    const float y = static_cast<float>(engine::Screen::height()) - world.y - t.anchoredPosition.y;
    return {x, y, size.x, size.y};
}

void PlaybackController::CompletedBottomMenuCausedReizing() {
    // Cleared before the recalculation, because UpdateViewportRects measures the panel when it is
    // moving or open. With the flag still set, a closed panel would be measured instead of giving
    // the cameras the full height.
    bottomMenuIsMoving = false;
    UpdateViewportRects();
    // The camera buttons' panel stands above the camera button, which has only now come to rest.
    if (JumpAnimation* transport = JumpAnimation::instance()) transport->UpdateUILayoutForScreenOrientation();
}

// ---- The bottom panel ----

bool PlaybackController::isShowingBottomInfoPanelEnabled() const {
    if (!testingAllowBottomMenuInEditor) return false;
    // Every orientation other than Portrait counts as landscape here, where the panel is allowed
    // only when isStandalone is set.
    if (currentScreenOrientation != engine::ScreenOrientation::Portrait && !isStandalone) return false;
    if (demoModeSwapThroughModelsEnabled && !allowUIInteractionDuringAutoModelSwap) return false;
    return true;
}

void PlaybackController::CheckBottomPanel() {
    const bool enabled = isShowingBottomInfoPanelEnabled();
    // The panel is told only when one of the two inputs differs from the last call, so repeated
    // calls in the same state do not repeat the toggling.
    if (enabled != prevFrameIsShowingBottomInfoPanelEnabled ||
        isShowingBottomInfoPanelToggledOnByUser != prevFrameIsShowingBottomInfoPanelToggledOnByUser)
        if (BottomPanelReferences* panel = CurrentBottomPanel())
            panel->HandleBottomInfoPanelToggling(enabled, isShowingBottomInfoPanelToggledOnByUser, bottomMenuIsOpen,
                                                 bottomMenuIsMoving);
    prevFrameIsShowingBottomInfoPanelEnabled = enabled;
    prevFrameIsShowingBottomInfoPanelToggledOnByUser = isShowingBottomInfoPanelToggledOnByUser;
}

}  // namespace quorrix
