#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// The desktop's dialog for choosing one file to open.
class FileDialog {
public:
    // The chosen path, or nothing when the user cancelled. The setting file_dialog_answer, where set, is the
    // answer (a session without a dialog program, or a scripted one); otherwise zenity asks, offering the files
    // that end in "." + `extension`. Fails when neither is there. The path is not checked: the caller opens it.
    static Result<std::optional<std::filesystem::path>> OpenFile(const std::string& title, const std::string& extension);
};

}  // namespace engine
