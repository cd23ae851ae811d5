/*
 * Reads a skeleton from JSON, checks it while reading, and recreates it as scene nodes. Load
 * enforces what Build relies on: node names are unique and a parent comes before its children, so
 * Build can work in one forward pass and find each parent by name. A failed check and a JSON
 * exception both come back as a failure that starts with the file's path.
 */
#include "motion/retarget/SkeletonDescription.h"

#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/json/JsonFile.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"

namespace quorrix {

namespace {

glm::vec3 Vec3(const nlohmann::json& value, glm::vec3 fallback) {
    // Load passes null for a key that is absent, which selects the fallback. A value that is
    // present needs at least three numbers, since at() throws on a shorter array.
    if (value.is_null()) return fallback;
    return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

// Stored as [w, x, y, z].
glm::quat Quat(const nlohmann::json& value) {
    if (value.is_null()) return {1.0f, 0.0f, 0.0f, 0.0f};
    return glm::normalize(glm::quat(value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>(),
                                    value.at(3).get<float>()));
}

// The match is exact, case included; other text gives nullopt, which Load reports as an unknown
// rigType.
std::optional<RigType> ParseRigType(const std::string& text) {
    static const std::unordered_map<std::string, RigType> names = {
        {"Legacy", RigType::Legacy}, {"Gen2", RigType::Gen2}, {"Gen3", RigType::Gen3}, {"Gen3x1", RigType::Gen3x1}};
    auto found = names.find(text);
    if (found == names.end()) return std::nullopt;
    return found->second;
}

}  // namespace

engine::Result<SkeletonDescription> SkeletonDescription::Load(const std::filesystem::path& file) {
    auto fail = [&](const std::string& reason) { return engine::Fail(file.string() + ": " + reason); };
    const engine::Result<nlohmann::json> read = engine::ReadJsonObjectFile(file);
    if (!read) return engine::Fail(read.error());
    const nlohmann::json& data = *read;

    SkeletonDescription description;
    try {
        auto rigType = ParseRigType(data.at("rigType").get<std::string>());
        if (!rigType) return fail("unknown rigType");
        description.rigType = *rigType;
        std::set<std::string> known;
        for (const auto& entry : data.at("nodes")) {
            Node node;
            node.name = entry.at("name").get<std::string>();
            node.parent = entry.value("parent", std::string());
            // Tested before the node's own name is recorded, so a node that names itself as parent
            // fails too.
            if (!node.parent.empty() && !known.contains(node.parent))
                return fail("node " + node.name + " comes before its parent " + node.parent);
            // insert() reports false for a name already present. Names must be unique because both
            // parents and human bones refer to nodes by name alone.
            if (!known.insert(node.name).second) return fail("node " + node.name + " appears twice");
            node.position = Vec3(entry.value("position", nlohmann::json()), glm::vec3(0.0f));
            node.rotation = Quat(entry.value("rotation", nlohmann::json()));
            node.scale = Vec3(entry.value("scale", nlohmann::json()), glm::vec3(1.0f));
            description.nodes.push_back(std::move(node));
        }
        for (const auto& [bone, node] : data.at("humanBones").items()) {
            const std::string nodeName = node.get<std::string>();
            // Runs after all nodes are read, so a bone may name any of them wherever it stands in
            // the list.
            if (!known.contains(nodeName)) return fail("human bone " + bone + " names a missing node " + nodeName);
            description.humanBones[bone] = nodeName;
        }
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    return description;
}

std::filesystem::path SkeletonDescription::FileFor(RigType rigType) {
    // Whatever is neither Legacy nor Gen2 falls through to gen3.json, which covers Gen3x1 and
    // would also cover a rig type added later.
    const char* name = rigType == RigType::Legacy ? "legacy.json" : rigType == RigType::Gen2 ? "gen2.json" : "gen3.json";
    return engine::AppFolders::Assets() / "rigs" / name;
}

void SkeletonDescription::Build(engine::Transform& root) const {
    std::unordered_map<std::string, engine::Transform*> built;
    for (const Node& node : nodes) {
        // at() throws if the parent has not been created yet. Load rules that out, but a
        // description filled in by hand must keep the same parent-first order.
        engine::Transform* parent = node.parent.empty() ? &root : built.at(node.parent);
        engine::SceneObject* object = engine::SceneObject::Create(node.name, parent);
        engine::Transform& t = object->transform();
        t.SetLocalPositionAndRotation(node.position, node.rotation);
        t.SetLocalScale(node.scale);
        built[node.name] = &t;
    }
}

}  // namespace quorrix
