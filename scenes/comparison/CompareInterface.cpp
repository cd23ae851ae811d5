/*
 * Lays out the comparison's controls, or a message in their place, each on a canvas of its own.
 * The link with the controller is made here in both directions: the buttons call its take
 * handlers, and the label and switches are handed to it as pointers. No switch gets a starting
 * state here.
 */
#include "scenes/comparison/CompareInterface.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "scenes/parts/Widgets.h"

namespace quorrix {

namespace {

using widgets::Box;

// With a height of 40 and rows 46 apart (20, 66, 112, 158, 204), 6 units stay free between
// switches, and the top one ends at 244, below the buttons at 260. A taller switch needs a wider
// step.
constexpr glm::vec2 kToggleSize{250.0f, 40.0f};
// At the bottom left, clear of the camera rig's tuning panels at the top left.
constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};

// Inside the plate the box ends at 8 + 26 = 34 and the label runs from 44 to 244, within the width
// of 250. The checkmark is the toggle's graphic, the part that shows its state, while the box
// stays in view behind it.
engine::Toggle* ShowSwitch(engine::Transform& parent, const std::string& name, const std::string& label, float y) {
    engine::UiImage& face =
        widgets::Image(name, parent, Box::At(kBottomLeft, {20.0f, y}, kToggleSize), widgets::kPanelColor);
    engine::UiImage& box = widgets::Image("Box", face.transform(), Box::At({0.0f, 0.5f}, {8.0f, 0.0f}, {26.0f, 26.0f}),
                                          widgets::kQuietColor);
    engine::UiImage& check = widgets::Image("Checkmark", box.transform(), Box::Fill(5.0f), widgets::kAccentColor);
    widgets::Label("Label", face.transform(), Box::At({0.0f, 0.5f}, {44.0f, 0.0f}, {200.0f, 36.0f}), label,
                   {.fontSize = 18.0f, .horizontal = engine::HorizontalAlignment::Left});
    auto* toggle = face.sceneObject().AddComponent<engine::Toggle>();
    toggle->graphic = &check;
    return toggle;
}

engine::Transform& CompareCanvas() {
    engine::SceneObject* canvas = engine::SceneObject::Create("CompareCanvas");
    widgets::ScreenCanvas(*canvas, 10);
    return canvas->transform();
}

}  // namespace

void BuildCompareFailure(const std::string& reason) {
    engine::Transform& root = CompareCanvas();
    widgets::Image("FailurePlate", root, Box::Centered({1000.0f, 120.0f}), widgets::kPanelColor);
    widgets::Label("FailureText", root, Box::Centered({980.0f, 110.0f}), reason, {.fontSize = 22.0f});
}

void BuildCompareInterface(VisualiationTool::CharactersAnimationsController& controller) {
    engine::Transform& root = CompareCanvas();

    auto& previous =
        widgets::TextButton("ButtonPreviousTake", root, Box::At(kBottomLeft, {20.0f, 260.0f}, {60.0f, 44.0f}), "<");
    // The handler holds the controller by reference, so the controller has to live as long as the
    // button can call it.
    previous.onClick.Subscribe(controller, [&controller] { controller.ButtonClickHandlerSetPreviousAnim(); });
    widgets::Image("TakePlate", root, Box::At(kBottomLeft, {90.0f, 260.0f}, {110.0f, 44.0f}), widgets::kPanelColor);
    // Shares the plate's rectangle and starts empty; the text is the controller's to fill in.
    controller.labelAnimIndex =
        &widgets::Label("LabelAnimIndex", root, Box::At(kBottomLeft, {90.0f, 260.0f}, {110.0f, 44.0f}), "");
    auto& next =
        widgets::TextButton("ButtonNextTake", root, Box::At(kBottomLeft, {210.0f, 260.0f}, {60.0f, 44.0f}), ">");
    next.onClick.Subscribe(controller, [&controller] { controller.ButtonClickHandlerSetNextAnim(); });

    controller.toggleShowInputWithRootMotion = ShowSwitch(root, "ToggleInputWithRootMotion", "Input", 204.0f);
    controller.toggleShowReconstructionWithRootMotion =
        ShowSwitch(root, "ToggleReconstructedWithRootMotion", "Reconstructed", 158.0f);
    controller.toggleShowInputWithoutRootMotion =
        ShowSwitch(root, "ToggleInputWithoutRootMotion", "Input in place", 112.0f);
    controller.toggleShowReconstructionWithoutRootMotion =
        ShowSwitch(root, "ToggleReconstructionWithoutRootMotion", "Reconstructed in place", 66.0f);
    controller.toggleDrawSkeletonTransforms = ShowSwitch(root, "ToggleDrawSkeletonTransforms", "Skeletons", 20.0f);
}

}  // namespace quorrix
