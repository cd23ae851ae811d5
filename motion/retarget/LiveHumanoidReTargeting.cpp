/*
 * Drives one humanoid from a legacy-animated skeleton through a humanoid twin of that skeleton.
 * Setup builds a pose handler for the twin and one for the destination; each late update then
 * copies the skeleton onto the twin, reads the twin's pose and writes it to the destination. If a
 * handler or source object is absent, or the two hierarchies differ, the destination is not
 * written in that frame.
 */
#include "motion/retarget/LiveHumanoidReTargeting.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/RendererComponent.h"

namespace quorrix {

namespace {

// A wrapper on the object's animator, or none with the reason in the log.
std::unique_ptr<HumanPoseHandlerWrapper> PoseHandlerOf(engine::SceneObject& character) {
    auto* animator = character.GetComponent<engine::Animator>();
    if (!animator) {
        engine::Log::Error("The passed Animator does not contain a valid humanoid avatar: " + character.name());
        return nullptr;
    }
    // The wrapper's constructor throws for an animator without a human avatar. Here that becomes a
    // logged message and a null handler, which the late update tests for.
    try {
        return std::make_unique<HumanPoseHandlerWrapper>(*animator);
    } catch (const std::invalid_argument& error) {
        engine::Log::Error(error.what());
        return nullptr;
    }
}

}  // namespace

void LiveHumanoidReTargeting::OnStart() {
    started = true;
    SetupSource();
}

void LiveHumanoidReTargeting::SetSourceLegacyCharacter(engine::SceneObject* character) {
    if (sourceLegacyCharacter == character) return;
    sourceLegacyCharacter = character;
    // Before the start only the reference is stored, and OnStart does the setup.
    if (started) SetupSource();
}

void LiveHumanoidReTargeting::SetupSource() {
    if (!sourceLegacyCharacter) return;
    // The source handler comes first because the destination takes its compensation flag from it.
    // A new source handler starts with the flag off, so compensation has to be set again after a
    // change of source.
    humanPoseHandlerSource = sourceHumanoidCharacter ? PoseHandlerOf(*sourceHumanoidCharacter) : nullptr;
    InitializeDestinationPoseHandler();
    // Keeps the clip moving the skeleton even while SetSourceCharactersVisiblity has its renderers
    // switched off.
    if (auto* animation = sourceLegacyCharacter->GetComponent<engine::Animation>())
        animation->cullingType = engine::AnimationCullingType::AlwaysAnimate;
}

void LiveHumanoidReTargeting::SetDestinationHumanoidCharacter(engine::SceneObject* character) {
    if (destinationHumanoidCharacter == character) return;
    destinationHumanoidCharacter = character;
    InitializeDestinationPoseHandler();
}

void LiveHumanoidReTargeting::InitializeDestinationPoseHandler() {
    humanPoseHandlerDestination = destinationHumanoidCharacter ? PoseHandlerOf(*destinationHumanoidCharacter) : nullptr;
    if (humanPoseHandlerDestination)
        humanPoseHandlerDestination->SetRootHumanScaleCompensationXZ(
            humanPoseHandlerSource && humanPoseHandlerSource->RootHumanScaleCompensationXZ());
}

// True only when both handlers exist and agree. With the flag on at one end alone, x and z would
// be multiplied without being divided again, or the reverse.
bool LiveHumanoidReTargeting::RootHumanScaleCompensationXZ() const {
    return humanPoseHandlerSource && humanPoseHandlerDestination &&
           humanPoseHandlerSource->RootHumanScaleCompensationXZ() &&
           humanPoseHandlerDestination->RootHumanScaleCompensationXZ();
}

void LiveHumanoidReTargeting::SetRootHumanScaleCompensationXZ(bool value) {
    // The value lives in the handlers alone, so a call made before they exist leaves no trace.
    for (auto* handler : {humanPoseHandlerSource.get(), humanPoseHandlerDestination.get()})
        if (handler) handler->SetRootHumanScaleCompensationXZ(value);
}

void LiveHumanoidReTargeting::SetSourceCharactersVisiblity(bool show) {
    for (const auto& object : {sourceLegacyCharacter, sourceHumanoidCharacter}) {
        if (!object) continue;
        for (auto* renderer : object->GetComponentsInChildren<engine::RendererComponent>(true))
            renderer->SetEnabled(show);
    }
}

void LiveHumanoidReTargeting::OnLateUpdate() {
    if (!humanPoseHandlerDestination || !humanPoseHandlerSource || !sourceLegacyCharacter || !sourceHumanoidCharacter)
        return;
    const engine::Status copied =
        CopyPositionRotationRecursive(sourceLegacyCharacter->transform(), sourceHumanoidCharacter->transform());
    // A failed copy may have moved part of the twin already; reading its pose now would pass a
    // half-copied stance to the destination.
    if (!copied) {
        engine::Log::Error(copied.error());
        return;
    }
    humanPoseHandlerSource->GetHumanPose(humanoidPose);
    humanPoseHandlerDestination->SetHumanPose(humanoidPose);
}

engine::Status LiveHumanoidReTargeting::CopyPositionRotationRecursive(engine::Transform& source,
                                                                      engine::Transform& destination) {
    // The node is written before its children are compared, so after a failure the nodes visited
    // so far keep their new values.
    destination.SetLocalPosition(source.localPosition());
    destination.SetLocalRotation(source.localRotation());
    // Equal counts together with a name match for each source child rule out extra nodes on either
    // side, provided that siblings have different names; the search takes the first match.
    if (source.childCount() != destination.childCount())
        return engine::Fail("Transform hierarchy is not equal (Source: " + source.sceneObject().name() +
                            "; Destination: " + destination.sceneObject().name() + ")");
    for (engine::Transform* sourceChild : source.children()) {
        const auto& candidates = destination.children();
        const auto match = std::find_if(candidates.begin(), candidates.end(), [&](const engine::Transform* child) {
            return child->sceneObject().name() == sourceChild->sceneObject().name();
        });
        if (match == candidates.end())
            return engine::Fail("Transform hierarchy is not equal (\"" + sourceChild->sceneObject().name() +
                                "\" not found in destination)");
        if (auto copied = CopyPositionRotationRecursive(*sourceChild, **match); !copied) return copied;
    }
    return {};
}

}  // namespace quorrix
