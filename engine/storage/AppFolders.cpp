/*
 * Chooses the folders for persistent data, cache and assets. An absolute folder from Settings
 * wins; otherwise data and cache follow the XDG variables and then the home folder, and assets use
 * a default fixed at build time.
 */
#include "engine/storage/AppFolders.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#ifndef QUORRIX_DEFAULT_ASSETS_DIR
// The build can define its own value before this point.
#define QUORRIX_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    // An unset and an empty HOME are treated alike and fall back to the system's temporary folder.
    return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

std::filesystem::path Xdg(const char* variable, const std::filesystem::path& fallback) {
    const char* value = std::getenv(variable);
    // The XDG rules ignore relative values.
    if (value && *value && std::filesystem::path(value).is_absolute()) return std::filesystem::path(value) / "quorrix";
    // With HOME at /home/u and a fallback of .cache, the result lies under /home/u/.cache.
    return Home() / fallback / "quorrix";
}

// A folder setting names an absolute path; an empty or relative one would scatter files wherever the program
// happens to start, so it is passed over.
std::optional<std::filesystem::path> FolderSetting(const char* key) {
    const std::optional<std::string> set = Settings::Get(key);
    // An unset key is normal and gives no warning, unlike an unusable value.
    if (!set) return std::nullopt;
    if (!set->empty() && std::filesystem::path(*set).is_absolute()) return std::filesystem::path(*set);
    Log::Warning(std::string("The setting ") + key + " must be an absolute folder; '" + *set +
                 "' is ignored and the default is used");
    return std::nullopt;
}

std::filesystem::path Ensure(std::filesystem::path folder) {
    std::error_code ignored;
    // The error code overload does not throw for file system errors. The path is returned even if
    // the folder could not be made, so a failure shows only when the folder is used.
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace

std::filesystem::path AppFolders::PersistentData() {
    // A configured folder is used exactly as given, without the application's subfolder that Xdg
    // appends.
    if (auto set = FolderSetting("data_dir")) return Ensure(*set);
    return Ensure(Xdg("XDG_DATA_HOME", ".local/share"));
}

std::filesystem::path AppFolders::TemporaryCache() {
    if (auto set = FolderSetting("cache_dir")) return Ensure(*set);
    return Ensure(Xdg("XDG_CACHE_HOME", ".cache"));
}

// Unlike the other two, this folder is not created. The "assets" default is relative, so it
// depends on the working directory.
std::filesystem::path AppFolders::Assets() {
    if (auto set = FolderSetting("assets_dir")) return *set;
    return QUORRIX_DEFAULT_ASSETS_DIR;
}

}  // namespace engine
