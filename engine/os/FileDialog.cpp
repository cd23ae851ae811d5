/*
 * Gets one path from a setting or, without it, from a zenity process, and sorts the outcome into a
 * path, no path for a cancel, or a failure. A preset answer returns before any process starts.
 * Otherwise the call blocks its thread until the dialog closes, and the path is cut from the tail
 * of the output.
 */
#include "engine/os/FileDialog.h"

#include "engine/os/ProcessLauncher.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

// zenity prints the chosen path as its last line; warnings of the toolkit may come before it.
std::string LastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace

Result<std::optional<std::filesystem::path>> FileDialog::OpenFile(const std::string& title, const std::string& extension) {
    if (std::optional<std::string> answer = Settings::Get("file_dialog_answer")) {
        // A setting that is present but empty plays the part of a cancel; only an absent one leads
        // to the dialog.
        if (answer->empty()) return std::optional<std::filesystem::path>{};
        return std::optional<std::filesystem::path>{std::filesystem::path(*answer)};
    }
    Result<ProcessResult> asked = ProcessLauncher::Run(
        "zenity", {"--file-selection", "--title=" + title, "--file-filter=*." + extension}, std::filesystem::current_path());
    if (!asked) return Fail("No file dialog here (install zenity, or name the file in the setting file_dialog_answer)");
    // zenity ends with 1 when the user cancels.
    if (asked->exitStatus == 1) return std::optional<std::filesystem::path>{};
    // Comes after the test for 1, or a cancel would be reported as a failure.
    if (!asked->succeeded()) return Fail("The file dialog failed: " + asked->outputTail);
    return std::optional<std::filesystem::path>{std::filesystem::path(LastLine(asked->outputTail))};
}

}  // namespace engine
