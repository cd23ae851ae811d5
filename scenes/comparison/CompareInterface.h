#pragma once

#include <string>

#include "viewer/comparison/CharactersAnimationsController.h"

namespace quorrix {

// The comparison's switches on screen: the take's number between the previous and next buttons, and a
// switch per character.
void BuildCompareInterface(VisualiationTool::CharactersAnimationsController& controller);

// In place of the switches: why there is nothing to compare.
void BuildCompareFailure(const std::string& reason);

}  // namespace quorrix
