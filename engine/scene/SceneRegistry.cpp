/*
 * Keeps the ordered list of scene names and builders that SceneManager loads from. A scene's
 * position in the list is its build index, so lookups by name are linear searches that yield an
 * index.
 */
#include "engine/scene/SceneRegistry.h"

#include <stdexcept>

namespace engine {
namespace {

struct BuildOrder {
    std::vector<SceneRegistry::Entry> entries;
};

std::vector<SceneRegistry::Entry>& Entries() { return Installed<BuildOrder>::Get("engine::SceneRegistry").entries; }

}  // namespace

// Going through Add merges repeated names: A, B, A gives two entries, with A still at index 0 and
// holding the last builder.
void SceneRegistry::SetBuildOrder(std::vector<Entry> scenes) {
    Clear();
    for (Entry& scene : scenes) Add(std::move(scene.name), std::move(scene.builder));
}

void SceneRegistry::Add(std::string name, Builder builder) {
    for (Entry& e : Entries()) {
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    }
    Entries().push_back({std::move(name), std::move(builder)});
}

int SceneRegistry::Count() { return static_cast<int>(Entries().size()); }

// The reference points into the vector, so a later Add or Clear can invalidate it.
const std::string& SceneRegistry::NameAt(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("no scene at build index " + std::to_string(index));
    return Entries()[static_cast<std::size_t>(index)].name;
}

int SceneRegistry::IndexOf(std::string_view name) {
    const std::vector<Entry>& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

const SceneRegistry::Builder& SceneRegistry::BuilderAt(int index) {
    // Called only for its range check, which throws std::out_of_range before the unchecked access
    // below.
    NameAt(index);
    return Entries()[static_cast<std::size_t>(index)].builder;
}

void SceneRegistry::Clear() { Entries().clear(); }

SystemState SceneRegistry::NewSystem() { return SystemState::Make<BuildOrder>(); }

}  // namespace engine
