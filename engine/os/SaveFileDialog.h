#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Asks the user where to save a file. The setting "save_file_path" answers without asking (desktops with no
// dialog program, and tests); otherwise zenity, else kdialog, asks, and the program waits for the answer.
// The answer is the chosen paths (empty when the user cancelled); a failure when no dialog can be shown.
class SaveFileDialog {
public:
    static constexpr const char* pathSetting = "save_file_path";

    static Result<std::vector<std::string>> Ask(const std::string& title, const std::string& defaultName);
};

}  // namespace engine
