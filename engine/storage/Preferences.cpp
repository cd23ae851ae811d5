/*
 * Holds the preferences as one JSON object in memory, read from disk by the first call that needs
 * it. Every getter and setter reaches the object through Values, which does that loading, and each
 * change is followed by Save, which writes the whole object out again.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

struct Store {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};

Store& TheStore() {
    static Store store;
    return store;
}

std::filesystem::path FilePath() { return AppFolders::PersistentData() / "preferences.json"; }

nlohmann::json& Values() {
    Store& store = TheStore();
    if (!store.loaded) {
        // Set before reading, so a missing or damaged file is tried once and its warning is not
        // repeated on every access.
        store.loaded = true;
        std::ifstream in(FilePath());
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
            if (parsed.is_object())
                store.values = std::move(parsed);
            else
                Log::Warning("Preferences file is damaged; starting with empty preferences");
        }
    }
    return store.values;
}

void Save() {
    // A failed save is only logged: the change stays in memory and goes out with the next save
    // that succeeds.
    if (!WriteFileAtomically(FilePath(), Values().dump(2))) Log::Error("Preferences could not be saved");
}

}  // namespace

bool Preferences::HasKey(std::string_view key) { return Values().contains(std::string(key)); }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    auto found = Values().find(std::string(key));
    return found != Values().end() && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) {
    auto found = Values().find(std::string(key));
    // A value of another type gives the fallback: 3 is accepted, while 3.0 or "3" is not.
    return found != Values().end() && found->is_number_integer() ? found->get<int>() : fallback;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Values()[std::string(key)] = std::string(value);
    Save();
}

void Preferences::SetInt(std::string_view key, int value) {
    Values()[std::string(key)] = value;
    Save();
}

void Preferences::DeleteKey(std::string_view key) {
    Values().erase(std::string(key));
    Save();
}

// Drops the values in memory along with the loaded flag, so the next access reads the file at its
// current path.
void Preferences::Reload() { TheStore() = Store{}; }

}  // namespace engine
