#include "engine/scene/SceneRegistry.h"

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string name;
    SceneRegistry::Builder builder;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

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

const std::string& SceneRegistry::NameAt(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("no scene at build index " + std::to_string(index));
    return Entries()[static_cast<std::size_t>(index)].name;
}

int SceneRegistry::IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < Entries().size(); ++i)
        if (Entries()[i].name == name) return static_cast<int>(i);
    return -1;
}

const SceneRegistry::Builder& SceneRegistry::BuilderAt(int index) {
    NameAt(index);
    return Entries()[static_cast<std::size_t>(index)].builder;
}

void SceneRegistry::Clear() { Entries().clear(); }

}  // namespace engine
