#include "engine/storage/Settings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {

struct FileSettings {
    std::mutex mutex;
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};

FileSettings& Cache() {
    static FileSettings cache;
    return cache;
}

std::string EnvironmentName(std::string_view key) {
    std::string name = "QUORRIX_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

nlohmann::json ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return nlohmann::json::object();
    using std::filesystem::perms;
    const perms others = perms::group_all | perms::others_all;
    if ((status.permissions() & others) != perms::none) {
        Log::Warning("Settings file " + path.string() + " is readable by others; it is ignored (chmod 600 it)");
        return nlohmann::json::object();
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!parsed.is_object()) {
        Log::Warning("Settings file " + path.string() + " is not a JSON object; it is ignored");
        return nlohmann::json::object();
    }
    return parsed;
}

}  // namespace

std::filesystem::path Settings::FilePath() {
    if (const char* explicitPath = std::getenv("QUORRIX_SETTINGS_FILE"); explicitPath && *explicitPath)
        return explicitPath;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::filesystem::path(config) / "quorrix" / "settings.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config" / "quorrix" / "settings.json";
}

std::optional<std::string> Settings::Get(std::string_view key) {
    if (const char* value = std::getenv(EnvironmentName(key).c_str())) return std::string(value);
    FileSettings& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (!cache.loaded) {
        cache.values = ReadFile(FilePath());
        cache.loaded = true;
    }
    auto found = cache.values.find(std::string(key));
    if (found == cache.values.end()) return std::nullopt;
    return found->is_string() ? found->get<std::string>() : found->dump();
}

std::string Settings::GetOr(std::string_view key, std::string_view fallback) {
    return Get(key).value_or(std::string(fallback));
}

void Settings::ReadInto(std::string_view key, std::string& field) {
    if (auto value = Get(key)) field = std::move(*value);
}

void Settings::Reload() {
    FileSettings& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.loaded = false;
}

}  // namespace engine
