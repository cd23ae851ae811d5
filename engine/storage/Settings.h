#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deployment settings (backends, hosts, keys, folders): the environment variable QUORRIX_<KEY> first, then the
// settings file, a JSON object of texts at $QUORRIX_SETTINGS_FILE or $XDG_CONFIG_HOME/quorrix/settings.json.
// The file may hold secrets, so it is read only when no one but its owner can read it (mode 0600).
class Settings {
public:
    static std::optional<std::string> Get(std::string_view key);
    static std::string GetOr(std::string_view key, std::string_view fallback);
    // Sets `field` from the setting when there is one; otherwise the field keeps its value.
    static void ReadInto(std::string_view key, std::string& field);
    static std::filesystem::path FilePath();
    // Forgets the cached file contents (tests that write a settings file).
    static void Reload();
};

}  // namespace engine
