/*
 * Turns a JSON hand description into scene nodes in two passes: the first parses fingers and poses
 * into plain structs, the second creates the objects from them. The order of the file's fingers
 * array governs everything after it. Bends are stored in that order, and the rig and each pose
 * list their nodes in it, so index i means the same finger throughout.
 */
#include "motion/retarget/ReferenceHandRig.h"

#include <nlohmann/json.hpp>

#include "engine/json/JsonFile.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"

namespace quorrix {

namespace {

struct Finger {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct NamedPose {
    std::string idName;
    std::vector<glm::vec3> bends;  // per finger, degrees
};

glm::vec3 Vec3(const nlohmann::json& v) { return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()}; }

engine::Transform& AddFinger(engine::Transform& parent, const Finger& finger, const glm::quat& rotation) {
    engine::Transform& node = engine::SceneObject::Create(finger.name, &parent)->transform();
    node.SetLocalPositionAndRotation(finger.position, rotation);
    return node;
}

}  // namespace

std::filesystem::path ReferenceHandRig::DefaultFile() {
    return engine::AppFolders::Assets() / "hands" / "reference_hand.json";
}

engine::Result<ReferenceHandRig> ReferenceHandRig::Build(engine::Transform* parent, const std::filesystem::path& file) {
    const engine::Result<nlohmann::json> read = engine::ReadJsonObjectFile(file);
    if (!read) return engine::Fail(read.error());
    const nlohmann::json& data = *read;

    // Read everything first, so that bad data builds nothing.
    std::vector<Finger> fingers;
    std::vector<NamedPose> poses;
    // at() and get() throw on a missing key, a short array or a wrong type, and the catch below
    // turns any of these into one failure that names the file.
    try {
        for (const auto& entry : data.at("fingers")) {
            // Stored as w, x, y, z, the argument order of the glm::quat constructor; normalizing
            // corrects for rounded numbers in the file.
            const auto& r = entry.at("rotation");
            fingers.push_back({entry.at("name").get<std::string>(), Vec3(entry.at("position")),
                               glm::normalize(glm::quat(r.at(0).get<float>(), r.at(1).get<float>(),
                                                        r.at(2).get<float>(), r.at(3).get<float>()))});
        }
        for (const auto& entry : data.at("poses")) {
            NamedPose pose{entry.at("idName").get<std::string>(), {}};
            const auto& bends = entry.at("bends");
            // Bends are looked up by finger name, so a pose has to cover every finger or the load
            // fails, while extra names are ignored. This needs the fingers to be read before the
            // poses.
            for (const Finger& finger : fingers) pose.bends.push_back(Vec3(bends.at(finger.name)));
            poses.push_back(std::move(pose));
        }
    } catch (const nlohmann::json::exception& e) {
        return engine::Fail(file.string() + ": " + e.what());
    }

    ReferenceHandRig rig;
    engine::SceneObject* root = engine::SceneObject::Create("ReferenceHandRig", parent);
    rig.root = root;
    // The fingers hang side by side under this node; none is the parent of another.
    engine::Transform& rigNode = engine::SceneObject::Create("Fingers", &root->transform())->transform();
    for (const Finger& finger : fingers) {
        TransformMapItem item;
        item.referenceTransform = &AddFinger(rigNode, finger, finger.rotation);
        item.referenceTransformName = finger.name;
        rig.transformMapItemsHands.push_back(std::move(item));
    }
    for (const NamedPose& named : poses) {
        engine::Transform& poseNode = engine::SceneObject::Create(named.idName, &root->transform())->transform();
        BodyPartsOverridePose pose;
        pose.idName = named.idName;
        for (std::size_t i = 0; i < fingers.size(); ++i) {
            TransformMapItem item;
            // The bend is multiplied on the right, so it turns the finger about its own rest axes;
            // a bend of (0, 0, 0) leaves the rig's rotation as it is.
            item.referenceTransform =
                &AddFinger(poseNode, fingers[i], fingers[i].rotation * engine::Transform::FromEuler(named.bends[i]));
            item.referenceTransformName = fingers[i].name;
            pose.transformMapItems.push_back(std::move(item));
        }
        rig.bodyPartsOverridePoses.push_back(std::move(pose));
    }
    return rig;
}

}  // namespace quorrix
