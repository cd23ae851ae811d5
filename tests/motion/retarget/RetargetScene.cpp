/*
 * Builds the fixture shared by the retargeting tests: three source humanoids, a floor, and a
 * retargeter that already knows all three humanoids. Humanoids and generic sources both start from
 * the skeleton description loaded for their rig type, so a generic source and its humanoid have
 * matching node data. The constructor stops at this wiring. A test still chooses the animation
 * source and the targets itself.
 */
#include "tests/motion/retarget/RetargetScene.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include "engine/physics/BoxCollider.h"
#include "motion/retarget/CharacterGenerator.h"
#include "motion/retarget/HumanoidRigBuilder.h"

namespace retarget_test {

using quorrix::RigType;

RetargetScene::RetargetScene() {
    sourceLegacy = *quorrix::HumanoidRigBuilder::Build("SourceLegacyHumanoid", Description(RigType::Legacy));
    sourceGen2 = *quorrix::HumanoidRigBuilder::Build("SourceGen2Humanoid", Description(RigType::Gen2));
    sourceGen3 = *quorrix::HumanoidRigBuilder::Build("SourceGen3Humanoid", Description(RigType::Gen3));
    floor = engine::SceneObject::Create("Floor");
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    // The box is 1 high and centred at y = -0.5, so it spans y = -1 to y = 0. Its width of 1000
    // reaches 500 units from the origin each way.
    floor->AddComponent<engine::BoxCollider>()->size = {1000.0f, 1.0f, 1000.0f};

    retargeterObject = engine::SceneObject::Create("Retargeting");
    retargeter = retargeterObject->AddComponent<quorrix::LiveHumanoidReTargetingMultipleTargets>();
    retargeter->sourceLegacyHumanoid = sourceLegacy;
    retargeter->sourceGen2Humanoid = sourceGen2;
    retargeter->sourceGen3Humanoid = sourceGen3;
    retargeter->settingUseBodyPartsCaching = true;
}

quorrix::SkeletonDescription RetargetScene::Description(RigType rigType) {
    auto description = quorrix::SkeletonDescription::Load(quorrix::SkeletonDescription::FileFor(rigType));
    // A description that fails to load ends the test with the loader's own reason, before the
    // empty result could be dereferenced.
    if (!description) throw std::runtime_error(description.error());
    return *description;
}

engine::SceneObject* RetargetScene::MakeGeneric(RigType rigType, const std::string& name) {
    engine::SceneObject* generic = engine::SceneObject::Create(name);
    Description(rigType).Build(generic->transform());
    return generic;
}

engine::SceneObject* RetargetScene::MakeCharacter(const std::string& name, float height, glm::vec3 position) {
    quorrix::CharacterParameters parameters;
    parameters.name = name;
    parameters.height = height;
    engine::SceneObject* character = quorrix::CharacterGenerator::Build(parameters);
    character->transform().SetPosition(position);
    return character;
}

}  // namespace retarget_test
