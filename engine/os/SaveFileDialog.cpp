/*
 * Gets a save path from the setting or from the first dialog program that can be run, blocking the
 * calling thread meanwhile. The programs are tried in order, and only a failure to run one leads
 * to the next. Once a dialog has run, its exit status decides between a path and a cancel.
 */
#include "engine/os/SaveFileDialog.h"

#include <filesystem>

#include "engine/os/ProcessLauncher.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

// The last line a dialog printed: toolkits may warn on the same pipe before it.
std::string LastLine(std::string output) {
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    const std::size_t start = output.rfind('\n');
    return start == std::string::npos ? output : output.substr(start + 1);
}

struct DialogProgram {
    const char* program;
    std::vector<std::string> arguments;
};

}  // namespace

Result<std::vector<std::string>> SaveFileDialog::Ask(const std::string& title, const std::string& defaultName) {
    // An empty setting counts as unset, so the user is asked.
    if (const std::optional<std::string> path = Settings::Get(pathSetting); path && !path->empty())
        return std::vector<std::string>{*path};
    // Only the file name is offered to the dialog: out/clip.mp4 becomes clip.mp4.
    const std::string name = std::filesystem::path(defaultName).filename().string();
    const DialogProgram dialogs[] = {
        {"zenity", {"--file-selection", "--save", "--confirm-overwrite", "--title=" + title, "--filename=" + name}},
        {"kdialog", {"--title", title, "--getsavefilename", name}},
    };
    for (const DialogProgram& dialog : dialogs) {
        const Result<ProcessResult> ran = ProcessLauncher::Run(dialog.program, dialog.arguments, std::filesystem::current_path());
        if (!ran) continue;
        // Both end with 1 when the user cancels.
        if (!ran->succeeded()) return std::vector<std::string>{};
        return std::vector<std::string>{LastLine(ran->outputTail)};
    }
    return Fail("No save dialog is available: install zenity or kdialog, or set " + std::string(pathSetting));
}

}  // namespace engine
