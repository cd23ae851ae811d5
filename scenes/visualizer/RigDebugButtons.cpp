#include "scenes/visualizer/RigDebugButtons.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "motion/live/RigDebugger.h"
#include "overlays/ShowErrorMessage.h"
#include "scenes/parts/Widgets.h"

namespace quorrix {
namespace {

using widgets::Box;

// The setup brings the rig after the screen has loaded, so the buttons look for it when pressed.
RigDebugger* FindRigDebugger() {
    RigDebugger* debugger = engine::FindObjectOfType<RigDebugger>();
    if (!debugger || !debugger->rootNode) ShowErrorMessage("The live view has no rig to show yet");
    return debugger && debugger->rootNode ? debugger : nullptr;
}

}  // namespace

void BuildRigDebugButtons(engine::Transform& canvas) {
    engine::Button& show = widgets::TextButton("ShowRigButton", canvas,
                                               Box::At({0.0f, 1.0f}, {24.0f, -312.0f}, {220.0f, 56.0f}), "Show rig");
    show.onClick.Subscribe(show, [] {
        if (RigDebugger* debugger = FindRigDebugger()) debugger->SetEnabled(!debugger->enabled());
    });
    engine::Button& place = widgets::TextButton("PlaceRigElementsButton", canvas,
                                                Box::At({0.0f, 1.0f}, {24.0f, -384.0f}, {220.0f, 56.0f}),
                                                "Place rig lines");
    // Once: a second set would lie on the first.
    place.onClick.Subscribe(place, [&place] {
        if (RigDebugger* debugger = FindRigDebugger()) {
            debugger->PlaceElements(*debugger->rootNode);
            place.interactable = false;
        }
    });
}

}  // namespace quorrix
