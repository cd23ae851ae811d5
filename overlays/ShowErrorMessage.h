#pragma once

#include <string>

namespace quorrix {

// Shows the modal message with header "Error", the given body and the full-screen close button.
void ShowErrorMessage(const std::string& body);

}  // namespace quorrix
