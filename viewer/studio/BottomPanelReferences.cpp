/*
 * Fills the bottom panel's labels and slides its three rows between an open and a closed layout.
 * The open heights are read from the rows in OnCreate, which has to run before the first toggle
 * because both layouts are derived from them. A toggle picks the targets, cancels slides still
 * under way and starts one tween per row, whose id stays in the panel until that row arrives. The
 * slide that ends last tells PlaybackController that the resizing is over.
 */
#include "viewer/studio/BottomPanelReferences.h"

#include <functional>

#include "common/Extensions.h"
#include "engine/tween/Tweener.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

namespace {

constexpr float kControlsOpenDelay = 0.15f;
constexpr float kInfoOpenDelay = 0.2f;
constexpr float kSocialCloseDelay = 0.15f;

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// The id returns to -1 here because a following Slide leaves it untouched when its row is missing.
void Cancel(int& tweenId) {
    if (tweenId != -1) engine::Tweener::Kill(tweenId);
    tweenId = -1;
}

using TweenId = int BottomPanelReferences::*;

// Slides `row` to `height` (its x kept); the panel's id of the move is -1 again once it has arrived.
void Slide(BottomPanelReferences& panel, const engine::Ref<engine::RectTransform>& row, float height, float delay,
           TweenId tweenId, std::function<void()> completed = {}) {
    // A missing row still runs the completion at once, so the controller hears of the end even
    // when the reporting row is absent.
    if (!row) {
        if (completed) completed();
        return;
    }
    engine::Tween& tween = engine::Tweener::AnchoredMove(*row, {row->anchoredPosition.x, height}, BottomPanelReferences::kSlideTime)
                               .SetEase(engine::Ease::InOutCubic)
                               .SetDelay(delay);
    // The callback runs after this function has returned, so it carries its own Ref to the panel
    // and tests it before clearing the id.
    tween.SetOnComplete([owner = engine::Ref<BottomPanelReferences>(&panel), tweenId, completed = std::move(completed)] {
        if (owner) owner.get()->*tweenId = -1;
        if (completed) completed();
    });
    panel.*tweenId = tween.id();
}

void CompletedResizing() {
    if (PlaybackController* controller = PlaybackController::instance()) controller->CompletedBottomMenuCausedReizing();
}

}  // namespace

void BottomPanelReferences::OnCreate() {
    if (socialPanel) initSocialPanelY = socialPanel->anchoredPosition.y;
    if (infoPanel) initInfoPanelY = infoPanel->anchoredPosition.y;
    if (playerControls) initControlsPanelY = playerControls->anchoredPosition.y;
}

void BottomPanelReferences::SetInfo(const ViewerSettings& settings) {
    SetText(labelScanTitle, Extensions::AbbreviateIfTooLong(settings.scanTitle, static_cast<int>(kTitleLength)));
    SetText(labelUsername, settings.scanUsername);
    SetText(labelViewsCount, settings.scanViewsCount);
    SetText(labelLikesCount, settings.scanLikesCount);
}

void BottomPanelReferences::HandleBottomInfoPanelToggling(bool enabled, bool toggledOnByUser, bool& isOpen, bool& isMoving) {
    const bool open = enabled && toggledOnByUser;
    if (open) {
        bottomControlsPanelTargetY = initControlsPanelY;
        bottomSocialPanelTargetY = initSocialPanelY;
        bottomInfoPanelTargetY = initInfoPanelY;
    } else {
        // Each row goes down by at least its own height, under the transport that takes the bottom.
        bottomControlsPanelTargetY = 0.0f;
        // With open heights of 200 (controls), 120 (info) and 60 (social), the closed targets are
        // 0 for the controls, -120 for the social row and -200 for the info row.
        bottomSocialPanelTargetY = -initInfoPanelY;
        bottomInfoPanelTargetY = -initControlsPanelY;
    }
    if (toggleBottomInfoButtonImage) toggleBottomInfoButtonImage->sprite = open ? toggleBottomInfoDisabled : toggleBottomInfoEnabled;
    isOpen = open;
    // Nothing in this method sets isMoving back to false; the end of the movement is reported
    // through CompletedResizing.
    isMoving = true;
    // Cancelled before the new slides start, so that no row is pulled by two tweens and no running
    // id is overwritten.
    Cancel(bottomPlayerControlsMoveTweenId);
    Cancel(bottomInfosMoveTweenId);
    Cancel(bottomSocialMoveTweenId);
    if (open) {
        Slide(*this, playerControls, bottomControlsPanelTargetY, kControlsOpenDelay, &BottomPanelReferences::bottomPlayerControlsMoveTweenId);
        Slide(*this, socialPanel, bottomSocialPanelTargetY, 0.0f, &BottomPanelReferences::bottomSocialMoveTweenId);
        // Reports the end because it finishes last: 0.2 + 0.65 = 0.85 s, against 0.80 s for the
        // controls and 0.65 s for the social row.
        Slide(*this, infoPanel, bottomInfoPanelTargetY, kInfoOpenDelay, &BottomPanelReferences::bottomInfosMoveTweenId, CompletedResizing);
    } else {
        Slide(*this, playerControls, bottomControlsPanelTargetY, 0.0f, &BottomPanelReferences::bottomPlayerControlsMoveTweenId);
        Slide(*this, infoPanel, bottomInfoPanelTargetY, 0.0f, &BottomPanelReferences::bottomInfosMoveTweenId);
        // Here the social row finishes last, at 0.15 + 0.65 = 0.80 s against 0.65 s for the other
        // two, so it carries the report.
        Slide(*this, socialPanel, bottomSocialPanelTargetY, kSocialCloseDelay, &BottomPanelReferences::bottomSocialMoveTweenId, CompletedResizing);
    }
}

}  // namespace quorrix
