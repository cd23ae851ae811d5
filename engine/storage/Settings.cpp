/*
 * Resolves a setting by key, first from the environment and then from a JSON file that is read on
 * the first lookup the environment cannot answer. The parsed file stays cached behind a mutex
 * until Reload. A file that is missing or rejected becomes an empty object, so lookups then find
 * nothing rather than fail.
 */
#include "engine/storage/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// The mutex guards both the flag and the values; Get holds it while reading the file, so
// concurrent first lookups load it once.
struct FileSettings {
    std::mutex mutex;
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};

FileSettings& Cache() {
    static FileSettings cache;
    return cache;
}

// The key "data_dir" becomes QUORRIX_DATA_DIR. The cast to unsigned char is needed because toupper
// is undefined for negative char values.
std::string EnvironmentName(std::string_view key) {
    std::string name = "QUORRIX_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The file may hold secrets: it is taken only when it is this user's and no one else can read it, checked on
// the opened file itself so that nothing can be swapped in between. Empty when it may be read.
std::string WhyUntrusted(const RegularFile& file) {
    struct stat info {};
    if (fstat(file.descriptor(), &info) != 0) return "cannot be examined";
    if (info.st_uid != geteuid()) return "belongs to another user";
    // Any group or other permission bit is enough to refuse: 0600 & 077 is 0, while 0644 & 077 is
    // 044.
    if ((info.st_mode & 077) != 0) return "is readable by others";
    return {};
}

nlohmann::json ReadFile(const std::filesystem::path& path) {
    const Result<RegularFile> file = RegularFile::Open(path.string());
    if (!file) {
        // Having no settings file is normal and stays silent; only one that exists but cannot be
        // opened is worth a warning.
        if (std::filesystem::exists(path)) Log::Warning("Settings file ignored: " + file.error());
        return nlohmann::json::object();
    }
    if (const std::string why = WhyUntrusted(*file); !why.empty()) {
        Log::Warning("Settings file " + path.string() + " " + why + "; it is ignored (it must be yours, mode 600)");
        return nlohmann::json::object();
    }
    const Result<std::vector<std::uint8_t>> bytes = file->ReadRest();
    if (!bytes) {
        Log::Warning("Settings file " + path.string() + " cannot be read: " + bytes.error());
        return nlohmann::json::object();
    }
    const std::string text(bytes->begin(), bytes->end());
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    // Also catches malformed text, since parsing without exceptions returns a discarded value that
    // is not an object.
    if (!parsed.is_object()) {
        Log::Warning("Settings file " + path.string() + " is not a JSON object; it is ignored");
        return nlohmann::json::object();
    }
    return parsed;
}

}  // namespace

std::filesystem::path Settings::FilePath() {
    // Variables that are set but empty count as unset here. With only HOME=/home/me the result is
    // /home/me/.config/quorrix/settings.json; without HOME the path is relative to the working
    // directory.
    if (const char* explicitPath = std::getenv("QUORRIX_SETTINGS_FILE"); explicitPath && *explicitPath)
        return explicitPath;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::filesystem::path(config) / "quorrix" / "settings.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config" / "quorrix" / "settings.json";
}

std::optional<std::string> Settings::Get(std::string_view key) {
    // The environment is asked on each call and is not cached. A variable set to an empty text
    // still counts as found and hides the file's value.
    if (const char* value = std::getenv(EnvironmentName(key).c_str())) return std::string(value);
    FileSettings& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (!cache.loaded) {
        cache.values = ReadFile(FilePath());
        cache.loaded = true;
    }
    auto found = cache.values.find(std::string(key));
    if (found == cache.values.end()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    // Numbers and flags are handed out as their JSON text, so 8080 gives "8080" and true gives
    // "true".
    if (found->is_number() || found->is_boolean()) return found->dump();
    Log::Warning("Setting " + std::string(key) + " in the settings file is not a text, number or flag; it is ignored");
    return std::nullopt;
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
    // Clearing the flag is enough: the next lookup that reaches the file replaces the old values.
    cache.loaded = false;
}

}  // namespace engine
