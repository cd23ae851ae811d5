#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Hands a finished file to the desktop for the user to share. The setting "share_record_file" names a file
// that gets one JSON line per share ({"path": ..., "message": ...}) instead (desktops without a file manager,
// and tests); otherwise the program of the setting "share_opener" (default xdg-open) opens the file's folder,
// given as one argument, never through a shell.
class ShareSheet {
public:
    static constexpr const char* recordSetting = "share_record_file";
    static constexpr const char* openerSetting = "share_opener";

    // Called on the main loop once the file is handed over (empty) or with why it could not be.
    using Completion = std::function<void(const std::string& failure)>;

    static void Share(const std::filesystem::path& file, const std::string& message, Completion completion);
};

}  // namespace engine
