#include "engine/os/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/os/ProcessLauncher.h"
#include "engine/storage/Settings.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace engine {

bool UrlOpener::IsAllowed(const std::string& url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("mailto:");
    // Control characters and spaces have no place in a link; they could only confuse the program.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
    });
    return scheme && clean && url.size() > std::string_view("mailto:").size();
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Link not opened: only https and mailto links are opened");
        return false;
    }
    const std::string program = Settings::GetOr("url_opener", "xdg-open");
    // The browser may stay in the foreground of the opener; wait for it aside, not on the main loop.
    std::thread([program, url] {
        const Result<ProcessResult> result =
            ProcessLauncher::Run(program, {url}, std::filesystem::temp_directory_path());
        if (result && result->succeeded()) return;
        Log::Warning("The link could not be opened with " + program + ": " +
                     (result ? "exit status " + std::to_string(result->exitStatus) : result.error()));
    }).detach();
    return true;
}

}  // namespace engine
