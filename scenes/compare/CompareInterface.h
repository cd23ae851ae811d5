#pragma once

#include "compare/CharactersAnimationsController.h"

namespace quorrix {

// The comparison's switches on screen: the take's number between the previous and next buttons, and a
// switch per character.
void BuildCompareInterface(VisualiationTool::CharactersAnimationsController& controller);

}  // namespace quorrix
