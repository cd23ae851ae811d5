/*
 * Makes two buttons of the studio's screen and leaves their behaviour to the PlaybackController.
 * Each builder creates its widget, stores in the controller the parts it works on later, and
 * forwards the click to a handler there. Only the press animation of the heart runs without the
 * controller.
 */
#include "scenes/viewer/StudioSocialButtons.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "scenes/parts/DrawnSprites.h"
#include "scenes/parts/Widgets.h"
#include "ui/ScaleUpOnHover.h"
#include "ui/UIEventsListener.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

using widgets::Box;

void BuildLikeButton(PlaybackController& controller, engine::Transform& row) {
    engine::Button& like = widgets::IconButton("ButtonLike", row, Box::At({0.0f, 0.5f}, {460.0f, 0.0f}, {40.0f, 40.0f}),
                                               DrawnSprites::HeartOutline());
    // The controller gets the image along with both icons, so it can change the drawing without
    // rebuilding the button. The button starts with the outline, the same sprite as the
    // toggled-off icon.
    controller.likeButtonImage = like.GetComponent<engine::UiImage>();
    controller.likeButtonToggledOnIcon = DrawnSprites::Heart();
    controller.likeButtonToggledOffIcon = DrawnSprites::HeartOutline();
    like.onClick.Subscribe(controller, [target = &controller] { target->ButtonClickHandlerToggleLike(); });

    engine::SceneObject& heart = like.sceneObject();
    auto* swell = heart.AddComponent<ScaleUpOnHover>();
    swell->targetGO = &heart;
    swell->scaledUpScale = 1.35f;
    auto* press = heart.AddComponent<UIEventsListener>();
    // Press and release drive the swelling directly, apart from the click that toggles the like.
    press->onPointerDown.Subscribe(*swell, [swell] { swell->ScaleUp(); });
    press->onPointerUp.Subscribe(*swell, [swell] { swell->ScaleDown(); });
}

void BuildWatermarkButton(PlaybackController& controller, engine::Transform& top) {
    engine::Button& watermark = widgets::TextButton("QuorrixWatermarkButton", top,
                                                    Box::At({1.0f, 1.0f}, {-20.0f, -84.0f}, {150.0f, 44.0f}), "QUORRIX",
                                                    widgets::kQuietColor);
    controller.quorrixWatermarkButton = &watermark.sceneObject();
    watermark.onClick.Subscribe(controller, [target = &controller] { target->ButtonClickHandlerQuorrixWatermark(); });
}

}  // namespace quorrix
