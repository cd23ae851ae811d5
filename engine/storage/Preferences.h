#pragma once

#include <string>
#include <string_view>

namespace engine {

// The key-value preferences store, kept in "preferences.json" in the persistent data folder and
// written whole on every change, so a crash never leaves half a file.
class Preferences {
public:
    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void DeleteKey(std::string_view key);
    // Re-reads the file (tests that move the data folder).
    static void Reload();
};

}  // namespace engine
