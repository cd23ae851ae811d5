/*
 * Carries the pose of one generic skeleton to a list of humanoid characters. In each late update
 * the skeleton's fingers may be overridden, its nodes are copied onto a source humanoid, and that
 * humanoid's muscle pose is read once and written to the targets, whose hips are then corrected
 * except for Legacy. Init picks the source humanoid and has to succeed before this pass runs.
 * Handlers are matched to targets by index, so a change to the target list must be followed by
 * InitializeDestinationPoseHandler. Replacing characters spans the rest of a frame, during which
 * old and new ones are both in the list.
 */
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "common/Extensions.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RendererComponent.h"

namespace quorrix {

namespace {

constexpr const char* kDefaultHandPose = "handPose_elegantAlmostOpen";
constexpr const char* kGen3Armature = "Armature";
// The flat list takes over after a name miss at this child index or beyond, once it holds this many pairs.
constexpr std::size_t kFlatSwitchChildIndex = 80;
constexpr std::size_t kFlatSwitchPairCount = 70;

// Only x is looked at. One NaN copied into a transform would spread to the nodes below it and into
// the pose read from them.
bool PositionIsNumber(const engine::Transform& node) { return !std::isnan(node.localPosition().x); }

void CopyLocal(const engine::Transform& from, engine::Transform& to) {
    to.SetLocalPositionAndRotation(from.localPosition(), from.localRotation());
}

engine::Transform* DirectChildNamed(const engine::Transform& parent, const std::string& name) {
    for (engine::Transform* child : parent.children())
        if (child->sceneObject().name() == name) return child;
    return nullptr;
}

engine::Animator& HumanoidAnimator(engine::SceneObject& object) {
    auto* animator = object.GetComponent<engine::Animator>();
    if (!animator)
        throw std::invalid_argument("The passed Animator does not contain a valid humanoid avatar: " + object.name());
    return *animator;
}

// The target's entry, or null; an entry left by a destroyed object whose address was reused is not its.
template <class Cache>
auto* FindEntry(Cache& cache, const engine::SceneObject& target) {
    auto found = cache.find(&target);
    return found != cache.end() && found->second.parent.get() == &target.transform() ? &found->second : nullptr;
}

void SetOwnMeshRenderersEnabled(engine::SceneObject& object, bool enabled) {
    for (auto* renderer : object.GetComponents<engine::MeshRenderer>()) renderer->SetEnabled(enabled);
}

}  // namespace

void LiveHumanoidReTargetingMultipleTargets::OnStart() {
    // Needs nothing from Init, which may throw when the scene lacks a source humanoid. An unknown
    // pose name gives no pose, which leaves the fingers as animated.
    SetCurrentHandOverridePose(GetOverridePoseByName(kDefaultHandPose));
    // SetAnimationSource may have run Init before the start.
    if (!initialized) Init(rigType);
}

void LiveHumanoidReTargetingMultipleTargets::OnDisable() {
    // The late pass stays idle from here until Init succeeds again.
    initialized = false;
    // Disabling stops the swap routine; finish the swap so that no character is left half switched.
    FinishPendingSwitch();
}

// The three belong together: a destination left in the set would keep its new pair out of the
// emptied list, and an old count could bring on the flat list too early.
void LiveHumanoidReTargetingMultipleTargets::ClearBodyMap() {
    transformMapItemsBody = {};
    appendedPairCount = 0;
    recordedDestinations.clear();
}

void LiveHumanoidReTargetingMultipleTargets::Init(RigType type) {
    rigType = type;
    haveToMapHandTransforms = true;
    haveToMapBodyTransforms = true;
    ClearBodyMap();
    if (!sourceGenericCharacter) return;

    transformRoot = &sourceGenericCharacter->transform();
    // Read later only to tell whether the source has any children at all; without them the finger
    // mapping is not closed and the flat list is not taken.
    transformRootChildCount = static_cast<int>(transformRoot->childCount());

    switch (type) {
        case RigType::Legacy: sourceHumanoid = sourceLegacyHumanoid; break;
        case RigType::Gen2: sourceHumanoid = sourceGen2Humanoid; break;
        case RigType::Gen3: sourceHumanoid = sourceGen3Humanoid; break;
        default:
            // Gen3x1 keeps the humanoid in use; with none chosen yet there is nothing to keep.
            if (!sourceHumanoid) sourceHumanoid = sourceGen3Humanoid;
            break;
    }
    if (!sourceHumanoid) throw std::invalid_argument("The scene sets no source humanoid for this rig type");

    engine::Animator& animator = HumanoidAnimator(*sourceHumanoid);
    humanPoseHandlerSource = std::make_unique<HumanPoseHandlerWrapper>(animator);
    sourceRootBone = animator.GetBoneTransform(engine::HumanBodyBones::Hips);
    const glm::vec3 hips = sourceRootBone->position();
    // Has to be known before the target handlers are built below, because new measurements store
    // it. Their motion ratio divides by it: target hips at 1.0 over a source height of 0.8 scale
    // the source's movement by 1.25.
    sourceMotionHeight = glm::length(glm::vec3(0.0f, hips.y, 0.0f) - sourceHumanoid->transform().position());

    // Targets measured earlier get back the hips position they were measured with. Their
    // measurements are reused, so the hips must not keep an offset from the former source.
    ResetTargetCharacters();
    InitializeDestinationPoseHandler();

    if (auto* legacy = sourceGenericCharacter->GetComponent<engine::Animation>())
        legacy->cullingType = engine::AnimationCullingType::AlwaysAnimate;
    if (auto* genericAnimator = sourceGenericCharacter->GetComponent<engine::Animator>())
        genericAnimator->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
    // Set last, so when the first Init throws, for instance over a target without a humanoid
    // avatar, the late pass does not start on half-built state.
    initialized = true;
}

void LiveHumanoidReTargetingMultipleTargets::SetAnimationSource(engine::SceneObject& generic, RigType type) {
    haveToMapBodyTransforms = true;
    ClearBodyMap();
    // For the same object only the node pairs are gathered anew; handlers and rig type stay, and
    // `type` is not looked at. Call Init to change the type alone.
    if (sourceGenericCharacter.get() == &generic) return;

    sourceGenericCharacter = &generic;
    transformRoot = &generic.transform();
    transformRootChildCount = static_cast<int>(transformRoot->childCount());
    // An only child is kept whatever its name, since the node walk can pair a lone child without a
    // name match.
    if (type == RigType::Gen3 && transformRoot->childCount() > 1) {
        // Gen3 scans carry a mesh beside the skeleton; only the skeleton is retargeted.
        for (engine::Transform* child : transformRoot->children())
            if (child->sceneObject().name() != kGen3Armature) engine::SceneObject::Destroy(child->sceneObject());
    }
    Init(type);
}

void LiveHumanoidReTargetingMultipleTargets::SetAnimationSource(engine::SceneObject& generic) {
    SetAnimationSource(generic, rigType);
}

// The chosen pose goes into the hand reference nodes, from which FixFingersPose copies it to the
// skeleton in each late update. Passing no pose ends the override and leaves those nodes as they
// are.
void LiveHumanoidReTargetingMultipleTargets::SetCurrentHandOverridePose(std::optional<BodyPartsOverridePose> pose) {
    currentHandOverridePose = std::move(pose);
    if (!currentHandOverridePose) return;
    const auto& poseItems = currentHandOverridePose->transformMapItems;
    // Items are paired by position, not by name, so both lists need the same finger order. The
    // surplus of the longer list is left out: 30 hand items and 28 pose items copy 28.
    const std::size_t count = std::min(transformMapItemsHands.size(), poseItems.size());
    for (std::size_t j = 0; j < count; ++j) {
        engine::Transform* hand = transformMapItemsHands[j].referenceTransform.get();
        const engine::Transform* posed = poseItems[j].referenceTransform.get();
        if (hand && posed) CopyLocal(*posed, *hand);
    }
}

std::optional<BodyPartsOverridePose> LiveHumanoidReTargetingMultipleTargets::GetOverridePoseByName(
    const std::string& idName) const {
    // The first pose of that name wins, and the caller gets its own copy.
    for (const BodyPartsOverridePose& pose : bodyPartsOverridePoses)
        if (pose.idName == idName) return pose;
    return std::nullopt;
}

void LiveHumanoidReTargetingMultipleTargets::SetSourceCharactersVisiblity(bool show) {
    if (!sourceGenericCharacter) return;
    for (const auto& object : {sourceGenericCharacter, sourceLegacyHumanoid, sourceGen2Humanoid}) {
        if (!object) continue;
        for (auto* renderer : object->GetComponentsInChildren<engine::RendererComponent>(true))
            renderer->SetEnabled(show);
    }
}

// Late pass

void LiveHumanoidReTargetingMultipleTargets::OnLateUpdate() {
    if (!initialized) return;
    if (!sourceGenericCharacter || destinationHumanoidCharacters.empty() || !humanPoseHandlerSource) return;
    if (!sourceHumanoid || !sourceRootBone) return;  // the source humanoid was destroyed

    engine::Transform* genericRoot = &sourceGenericCharacter->transform();
    // Must come before the copy to the source humanoid, or the fingers would miss this frame's
    // muscle pose and reach the targets one frame late.
    if (currentHandOverridePose && settingOverrideHandPose) FixFingersPose(genericRoot);
    CopyPositionRotationRecursive(genericRoot, &sourceHumanoid->transform());
    humanPoseHandlerSource->GetHumanPose(humanoidPose);

    for (std::size_t i = 0; i < destinationHumanoidCharacters.size(); ++i) {
        engine::SceneObject* target = destinationHumanoidCharacters[i].get();
        // A handler that failed to build for this target leaves it unposed.
        if (!target || i >= humanPoseHandlersDestination.size() || !humanPoseHandlersDestination[i] ||
            humanPoseHandlersDestination[i]->root() != &target->transform())
            continue;
        // The pose has to be written before the hips are corrected, since the muscle pose moves
        // the hips itself and would undo the correction.
        humanPoseHandlersDestination[i]->SetHumanPose(humanoidPose);
        CorrectHips(i);
    }

    // Applied last, so these fixed local rotations win over what the pose gave the same nodes.
    for (const OverrideTransformRotationInfo& info : overrideTransformRotationInfosList)
        if (engine::Transform* node = info.targetTransform.get()) node->SetLocalEulerAngles(info.targetRotationInEuler);
}

void LiveHumanoidReTargetingMultipleTargets::CorrectHips(std::size_t index) {
    if (rigType == RigType::Legacy) return;
    engine::SceneObject& target = *destinationHumanoidCharacters[index];
    HumanoidInfo* h = FindCache(target);
    if (!h || !h->rootBone || !h->parent) {
        // Bound while the generation was Legacy: measured at the next Init, uncorrected until then.
        if (warnedUnmeasured.insert(&target).second)
            engine::Log::Warning("No hips measurements for " + target.name() + "; its hips stay uncorrected");
        return;
    }
    // Adds to the position the pose has just written, so it may run only once per written pose; a
    // second run would add the height again.
    if (rigType == RigType::Gen2) {
        h->rootBone->SetPosition(h->rootBone->position() + h->Height());
        return;
    }
    // Unlike Gen2, the hips are placed outright from the source's movement. Take a source root at
    // the origin, source hips at (0.2, 0.8, 0) and ratio 1.25: d is (-0.25, -1, 0). An unrotated
    // parent at the origin, on the floor, with hips 1.0 above it, gets (0.25, 1, 0), as Height and
    // RootOffset cancel.
    const glm::vec3 d = (sourceHumanoid->transform().position() - sourceRootBone->position()) * h->MotionRatio();
    h->rootBone->SetPosition(h->parent->position() - h->parent->rotation() * d - h->Height() + h->RootOffset());
}

// Copies a node, then descends by name. Differences between the hierarchies are tolerated: what
// has no counterpart keeps its transform, and no error is raised.
void LiveHumanoidReTargetingMultipleTargets::CopyPositionRotationRecursive(engine::Transform* source,
                                                                           engine::Transform* destination) {
    // A NaN position drops the whole branch for this frame, so the humanoid keeps its last values
    // there.
    if (!source || !PositionIsNumber(*source)) return;
    // With the flat list in force, the call for the root copies all recorded pairs and no names
    // are compared any more.
    if (!haveToMapBodyTransforms && settingUseBodyPartsCaching) {
        CopyFlatList();
        return;
    }
    if (!destination) return;
    CopyLocal(*source, *destination);
    if (!settingDontUseCache && settingUseBodyPartsCaching) RecordPair(*source, *destination);
    // The node itself has been copied by now; only its descendants are left out when the counts
    // differ.
    if (source->childCount() != destination->childCount()) return;

    // Led by the destination's children and matched by name, so the order of siblings may differ
    // between the two.
    for (std::size_t k = 0; k < destination->childCount(); ++k) {
        engine::Transform* destinationChild = destination->GetChild(k);
        engine::Transform* sourceChild = DirectChildNamed(*source, destinationChild->sceneObject().name());
        // Scans name their one armature node after the take: a lone child pairs with a lone child.
        if (!sourceChild && source->childCount() == 1) sourceChild = source->GetChild(0);
        if (sourceChild) {
            CopyPositionRotationRecursive(sourceChild, destinationChild);
        } else if (k >= kFlatSwitchChildIndex && transformRootChildCount >= 1 &&
                   appendedPairCount > kFlatSwitchPairCount && settingUseBodyPartsCaching) {
            // From the next call on only recorded pairs move. This lasts until Init or
            // SetAnimationSource clears the list and sets the flag again.
            haveToMapBodyTransforms = false;
        }
    }
}

void LiveHumanoidReTargetingMultipleTargets::CopyFlatList() {
    for (const TransformMapItem& item : transformMapItemsBody) {
        const engine::Transform* reference = item.referenceTransform.get();
        engine::Transform* destination = item.destinationtransform.get();
        // Pairs whose nodes were destroyed are passed over. The values are local, so the order of
        // the list does not matter.
        if (reference && destination) CopyLocal(*reference, *destination);
    }
}

void LiveHumanoidReTargetingMultipleTargets::RecordPair(engine::Transform& source, engine::Transform& destination) {
    // Counts visits rather than entries, so it grows with each walked frame: 40 nodes walked twice
    // make 80 here, while the list stays at 40.
    ++appendedPairCount;
    if (!recordedDestinations.insert(&destination).second) return;
    TransformMapItem item;
    item.referenceTransform = &source;
    item.referenceTransformName = source.sceneObject().name();
    item.destinationtransform = &destination;
    item.foundDestinationTransform = true;
    transformMapItemsBody.push_back(std::move(item));
}

// Requires a current override pose, because the mapping pass reads its name for the log. The first
// pass looks up each finger by name at any depth and copies it at once; later passes reuse the
// nodes found.
void LiveHumanoidReTargetingMultipleTargets::FixFingersPose(engine::Transform* genericRoot) {
    if (!genericRoot || !PositionIsNumber(*genericRoot)) {
        // The nodes are looked up afresh once the root has a usable position again.
        haveToMapHandTransforms = true;
        return;
    }
    if (haveToMapHandTransforms) {
        std::size_t found = 0;
        for (TransformMapItem& item : transformMapItemsHands) {
            const engine::Transform* reference = item.referenceTransform.get();
            if (!reference) continue;
            item.referenceTransformName = reference->sceneObject().name();
            if (engine::Transform* node = Extensions::FindDeepChild(*genericRoot, item.referenceTransformName)) {
                item.destinationtransform = node;
                item.foundDestinationTransform = true;
                CopyLocal(*reference, *node);
                ++found;
            }
        }
        // A source without children when it was set is searched again in every late update, as its
        // fingers may not be there yet.
        if (transformRootChildCount >= 1) {
            haveToMapHandTransforms = false;
            // Once per source: says which pose the scan's fingers take and how many of them the scan has.
            engine::Log::Info("FixFingersPose(),handPose: " + currentHandOverridePose->idName + ",fingers: " +
                              std::to_string(found) + "/" + std::to_string(transformMapItemsHands.size()));
        }
        return;
    }
    for (const TransformMapItem& item : transformMapItemsHands) {
        if (!item.foundDestinationTransform) continue;
        const engine::Transform* reference = item.referenceTransform.get();
        engine::Transform* destination = item.destinationtransform.get();
        if (reference && destination) CopyLocal(*reference, *destination);
    }
}

// Targets

std::vector<engine::SceneObject*> LiveHumanoidReTargetingMultipleTargets::DestinationHumanoidCharacters() const {
    std::vector<engine::SceneObject*> targets;
    // Destroyed targets stay in the result as null, so that its indices fit those of
    // DestinationHandlerObject.
    for (const auto& target : destinationHumanoidCharacters) targets.push_back(target.get());
    return targets;
}

engine::SceneObject* LiveHumanoidReTargetingMultipleTargets::DestinationHandlerObject(std::size_t index) const {
    if (index >= humanPoseHandlersDestination.size() || !humanPoseHandlersDestination[index]) return nullptr;
    engine::Transform* root = humanPoseHandlersDestination[index]->root();
    return root ? &root->sceneObject() : nullptr;
}

HumanoidInfo* LiveHumanoidReTargetingMultipleTargets::FindCache(const engine::SceneObject& target) {
    return FindEntry(humanoidCache, target);
}

const HumanoidInfo* LiveHumanoidReTargetingMultipleTargets::HumanoidCacheEntry(const engine::SceneObject& target) const {
    return FindEntry(humanoidCache, target);
}

void LiveHumanoidReTargetingMultipleTargets::ResetTargetCharacters() {
    for (const auto& target : destinationHumanoidCharacters) {
        if (!target) continue;
        // The stored position is in world space. Targets without measurements, such as those bound
        // only under Legacy, are not moved.
        if (HumanoidInfo* h = FindCache(*target); h && h->rootBone) h->rootBone->SetPosition(h->initRootPosition);
    }
}

void LiveHumanoidReTargetingMultipleTargets::InitializeDestinationPoseHandler() {
    const std::size_t n = destinationHumanoidCharacters.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::SceneObject* target = destinationHumanoidCharacters[i].get();
        if (!target) continue;
        engine::Animator& animator = HumanoidAnimator(*target);
        auto handler = std::make_unique<HumanPoseHandlerWrapper>(animator);
        // Slots are overwritten in place and the list never shrinks: after a swap from two
        // characters to two others it still holds four handlers. The late pass stops at the number
        // of targets, so the extra ones are not used.
        if (i < humanPoseHandlersDestination.size())
            humanPoseHandlersDestination[i] = std::move(handler);
        else
            humanPoseHandlersDestination.push_back(std::move(handler));
        // Legacy targets get no hips correction and so need no measurements.
        if (rigType == RigType::Legacy) continue;
        if (HumanoidInfo* h = FindCache(*target)) {
            // Measured before any source was known: take the source height now, or the ratio would divide by 0.
            if (h->sourceMotionHeight <= 0.0f) h->sourceMotionHeight = sourceMotionHeight;
            continue;
        }
        engine::Transform* hips = animator.GetBoneTransform(engine::HumanBodyBones::Hips);
        // Assigning matters here: FindCache also returns null for an entry left under a reused
        // address, and a plain insert would keep that old entry.
        humanoidCache.insert_or_assign(target, HumanoidInfo(target->transform(), *hips, sourceMotionHeight));
        // Should the measurements be missing again later, the warning may then be given once more.
        warnedUnmeasured.erase(target);
    }
}

void LiveHumanoidReTargetingMultipleTargets::SetTargetCharacters(const std::vector<engine::SceneObject*>& characters) {
    std::vector<engine::Ref<engine::SceneObject>> list;
    for (engine::SceneObject* character : characters)
        if (character) list.emplace_back(character);
    // An empty list, or one of nulls only, changes nothing, so the targets cannot be cleared this
    // way.
    if (list.empty()) return;

    // With nobody on stage yet there is nothing to hide, so the characters are shown and bound
    // without waiting for the end of the frame.
    if (destinationHumanoidCharacters.empty()) {
        for (const auto& character : list) character->SetActive(true);
        destinationHumanoidCharacters.insert(destinationHumanoidCharacters.end(), list.begin(), list.end());
        InitializeDestinationPoseHandler();
        return;
    }
    // A swap under way is completed first, so that the two never remove or hide each other's characters.
    FinishPendingSwitch();
    switchRoutine = StartRoutine(SwitchCharactersRoutine(std::move(list)));
}

// Takes the list by value, because it has to live in the coroutine across the wait; a reference
// would outlive the caller's list.
engine::Routine LiveHumanoidReTargetingMultipleTargets::SwitchCharactersRoutine(
    std::vector<engine::Ref<engine::SceneObject>> characters) {
    ResetTargetCharacters();
    for (const auto& character : characters) {
        if (!character) continue;
        character->SetActive(true);
        // The newcomers are active but their own meshes stay hidden while the old characters are
        // still shown, so both are not seen together.
        SetOwnMeshRenderersEnabled(*character, false);
    }
    // Taken before the insertion, while the size still marks where the newcomers begin: two old
    // and three new characters give start 2 and count 3.
    pendingSwitch = PendingSwitch{characters, destinationHumanoidCharacters.size(), characters.size()};
    destinationHumanoidCharacters.insert(destinationHumanoidCharacters.end(), characters.begin(), characters.end());
    InitializeDestinationPoseHandler();
    co_await engine::EndOfFrame{};
    if (!pendingSwitch) co_return;  // already finished by a newer swap
    const PendingSwitch pending = std::move(*pendingSwitch);
    pendingSwitch.reset();
    FinishSwitch(pending);
}

void LiveHumanoidReTargetingMultipleTargets::FinishPendingSwitch() {
    if (!pendingSwitch) return;
    // Stopped first, so that the waiting routine does not resume for a swap that is completed
    // here.
    switchRoutine.Stop();
    const PendingSwitch pending = std::move(*pendingSwitch);
    pendingSwitch.reset();
    FinishSwitch(pending);
}

void LiveHumanoidReTargetingMultipleTargets::FinishSwitch(const PendingSwitch& pending) {
    ResetTargetCharacters();
    auto& targets = destinationHumanoidCharacters;
    // Clamped in case the list became shorter during the wait. With start 2 and count 3, entries 2
    // to 4 are removed and the list holds just the old characters for the hiding step.
    const std::size_t start = std::min(pending.start, targets.size());
    const std::size_t end = std::min(start + pending.count, targets.size());
    targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(start), targets.begin() + static_cast<std::ptrdiff_t>(end));
    auto isNew = [&](const engine::SceneObject* object) {
        return std::any_of(pending.characters.begin(), pending.characters.end(),
                           [&](const auto& character) { return character.get() == object; });
    };
    // A character in both lists stays visible.
    for (const auto& old : targets)
        if (old && !isNew(old.get())) old->SetActive(false);
    targets.clear();
    for (const auto& character : pending.characters) {
        if (!character) continue;
        targets.push_back(character);
        SetOwnMeshRenderersEnabled(*character, true);
    }
    // The indices have shifted: with A and B replaced by C, the handlers are still A, B, C while C
    // is now target 0. Without a rebuild the root check in the late pass would leave C unposed.
    InitializeDestinationPoseHandler();
}

}  // namespace quorrix
