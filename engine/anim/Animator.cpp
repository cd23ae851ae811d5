/*
 * Plays a controller's layers. Each step matches the playback data to the controller, takes at
 * most one transition per layer, moves that layer's time on and poses the nodes through its
 * ClipBinding. Layers run in index order without blending, so a later layer overwrites what an
 * earlier one wrote to the same node. layers_ is indexed in parallel with the controller's layers,
 * which is why SyncLayers runs before playback touches either.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RendererVisibility.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Collects descendants depth first and leaves out the starting node, so Rebind never moves the
// object itself.
void CaptureBelow(const Transform& node, std::vector<Ref<Transform>>& out) {
    for (Transform* child : node.children()) {
        out.push_back(child);
        CaptureBelow(*child, out);
    }
}

}  // namespace

// The registry holds plain pointers, so the entry must go before the object does; removing an
// absent entry does nothing.
Animator::~Animator() { AnimationSystem::Remove(*this); }

void Animator::OnCreate() {
    std::vector<Ref<Transform>> nodes;
    CaptureBelow(transform(), nodes);
    for (const Ref<Transform>& node : nodes)
        bindPose_.push_back({node, node->localPosition(), node->localRotation(), node->localScale()});
}

void Animator::OnEnable() { AnimationSystem::Add(*this); }
void Animator::OnDisable() { AnimationSystem::Remove(*this); }

const AnimatorController* Animator::machine() const {
    return runtimeAnimatorController ? runtimeAnimatorController->stateMachine() : nullptr;
}

// A controller set or swapped since the last step starts every layer at its default state.
void Animator::SyncLayers() {
    const AnimatorController* current = machine();
    // The layer count is compared as well, so adding or removing layers on the same controller
    // also restarts them all.
    if (current == syncedWith_ && (!current || layers_.size() == current->layers.size())) return;
    syncedWith_ = current;
    layers_.clear();
    if (!current) return;
    for (const AnimatorControllerLayer& layer : current->layers) {
        layers_.emplace_back();
        layers_.back().state = layer.defaultState;
    }
    // try_emplace keeps values that exist already: a SetBool made before the first step survives,
    // and so do values carried over from a previous controller. Triggers start unset whatever
    // their defaultBool says.
    for (const AnimatorControllerParameter& parameter : current->parameters) {
        if (parameter.type == AnimatorControllerParameterType::Float)
            floats_.try_emplace(parameter.name, parameter.defaultFloat);
        else
            bools_.try_emplace(parameter.name,
                               parameter.type == AnimatorControllerParameterType::Bool && parameter.defaultBool);
    }
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    SyncLayers();
    const AnimatorController* current = machine();
    if (!current) return false;
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? static_cast<int>(layers_.size()) - 1 : layer;
    // A layer index past the end skips the loop and gives false.
    for (int l = first; l <= last && l < static_cast<int>(layers_.size()); ++l) {
        const auto& states = current->layers[static_cast<std::size_t>(l)].states;
        LayerPlayback& playback = layers_[static_cast<std::size_t>(l)];
        // An empty name starts from the current state, which skips the search; the range check
        // below still covers it.
        int found = stateName.empty() ? playback.state : -1;
        for (std::size_t s = 0; found < 0 && s < states.size(); ++s)
            if (states[s].name == stateName) found = static_cast<int>(s);
        if (found < 0 || found >= static_cast<int>(states.size())) continue;
        const bool sameState = found == playback.state;
        playback.state = found;
        // kKeepTime is negative infinity, so an exact comparison works. With a state at 0.4,
        // playing it again keeps 0.4, while playing another starts at 0.
        if (normalizedTime != kKeepTime)
            playback.normalizedTime = normalizedTime;
        else if (!sameState)
            playback.normalizedTime = 0.0f;
        // The next sample then sets a new starting point for root motion instead of measuring from
        // the old clip time.
        playback.sampled = false;
        return true;
    }
    return false;
}

int Animator::layerCount() const {
    const AnimatorController* current = machine();
    return current ? static_cast<int>(current->layers.size()) : 0;
}

// Reads layers_ without syncing, so before the first sync the name is empty even though layerCount
// already reports the controller's layers.
std::string Animator::GetCurrentStateName(int layer) const {
    const AnimatorController* current = machine();
    if (!current || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const auto& states = current->layers[static_cast<std::size_t>(layer)].states;
    const int state = layers_[static_cast<std::size_t>(layer)].state;
    return state >= 0 && state < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(state)].name
                                                                 : std::string();
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].normalizedTime;
}

// Triggers share this map, so a pending trigger reads as true; an unknown name reads as false.
bool Animator::GetBool(const std::string& name) const {
    const auto found = bools_.find(name);
    return found != bools_.end() && found->second;
}

float Animator::GetFloat(const std::string& name) const {
    const auto found = floats_.find(name);
    return found != floats_.end() ? found->second : 0.0f;
}

// Nodes destroyed since creation are skipped. The parameters must be cleared before SyncLayers,
// which fills in defaults just for missing names, and the null syncedWith_ makes it rebuild the
// layers even for the same controller.
void Animator::Rebind() {
    for (const BindPose& pose : bindPose_) {
        if (Transform* node = pose.node.get()) {
            node->SetLocalPositionAndRotation(pose.position, pose.rotation);
            node->SetLocalScale(pose.scale);
        }
    }
    bools_.clear();
    floats_.clear();
    syncedWith_ = nullptr;
    layers_.clear();
    SyncLayers();
}

void Animator::Advance(float deltaTime) {
    SyncLayers();
    if (!machine()) return;
    // Returning here leaves times and triggers untouched, so playback resumes where it paused and
    // pending triggers still fire.
    if (cullingMode == AnimatorCullingMode::CullCompletely && !AnyRendererVisible(sceneObject())) return;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        // Transitions go first, so a new state is already posed in the step that enters it.
        TakeTransitions(l);
        SampleLayer(l, deltaTime);
    }
}

void Animator::TakeTransitions(int layerIndex) {
    const AnimatorControllerLayer& layer = machine()->layers[static_cast<std::size_t>(layerIndex)];
    LayerPlayback& playback = layers_[static_cast<std::size_t>(layerIndex)];
    // List order is priority: the first match wins and ends the search, so a chain of transitions
    // advances one state per step.
    for (const AnimatorTransition& transition : layer.transitions) {
        if (transition.from >= 0 && transition.from != playback.state) continue;
        const auto flag = bools_.find(transition.parameter);
        if (flag == bools_.end() || !flag->second) continue;
        const bool isTrigger =
            std::any_of(machine()->parameters.begin(), machine()->parameters.end(), [&](const auto& p) {
                return p.name == transition.parameter && p.type == AnimatorControllerParameterType::Trigger;
            });
        // The flag is shared by all layers, so a trigger consumed by one layer is no longer set
        // for the layers after it.
        if (isTrigger) flag->second = false;
        playback.state = transition.to;
        playback.normalizedTime = 0.0f;
        playback.sampled = false;
        return;
    }
}

void Animator::SampleLayer(int layerIndex, float deltaTime) {
    const AnimatorControllerLayer& layer = machine()->layers[static_cast<std::size_t>(layerIndex)];
    LayerPlayback& playback = layers_[static_cast<std::size_t>(layerIndex)];
    if (playback.state < 0 || playback.state >= static_cast<int>(layer.states.size())) return;
    const AnimatorState& state = layer.states[static_cast<std::size_t>(playback.state)];
    // Resolved anew each step, so a changed override takes effect on the next one; the binding
    // check below notices the different clip.
    const std::shared_ptr<AnimationClip> clip = runtimeAnimatorController->Resolve(state.motion);
    if (!clip || clip->length <= 0.0f) return;

    const float previous = playback.normalizedTime;
    // Normalised time counts whole plays and is not wrapped here. For a 2 second clip, a 0.5
    // second step at speeds 1 and 2 adds 0.5; a total of 1.25 is 2.5 seconds, shown at 0.5 when
    // looping or held at 2 otherwise.
    playback.normalizedTime += deltaTime * speed * state.speed / clip->length;
    const float clipTime = clip->WrapTime(playback.normalizedTime * clip->length);
    if (!playback.binding.BoundTo(clip.get(), transform())) {
        playback.binding = ClipBinding(clip, transform());
        // The last clip time belongs to another clip or root, so no movement may be measured from
        // it.
        playback.sampled = false;
    }
    // The object's own curves are never applied as an absolute pose, which would pull it back to
    // where the clip was authored.
    playback.binding.Apply(clipTime, /*skipRoot=*/true);
    if (const NodeCurves* root = playback.binding.rootCurves(); root && applyRootMotion && playback.sampled) {
        // A change of whole part means the loop point was crossed: 0.9 to 1.1 goes from 0 to 1.
        const bool wrapped =
            clip->wrapMode == AnimationWrapMode::Loop &&
            static_cast<int>(std::floor(previous)) != static_cast<int>(std::floor(playback.normalizedTime));
        MoveByRoot(*root, *clip, playback.lastClipTime, clipTime, wrapped);
    }
    playback.lastClipTime = clipTime;
    playback.sampled = true;
}

// Moves the object by the root curves' change from one clip time to the next (across the loop point when
// wrapped), turned by the object's own rotation.
void Animator::MoveByRoot(const NodeCurves& root, const AnimationClip& clip, float from, float to, bool wrapped) {
    glm::vec3 move(0.0f);
    glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
    // Adds the change from a to b. The inverse of the first rotation times the second is the turn
    // between them, so successive spans chain by multiplying on the right.
    const auto span = [&](float a, float b) {
        if (!root.position.empty()) move += SampleKeys(root.position, b) - SampleKeys(root.position, a);
        if (!root.rotation.empty())
            turn = turn * glm::inverse(SampleKeys(root.rotation, a)) * SampleKeys(root.rotation, b);
    };
    // With length 2, going from 1.8 to 0.3 is measured as 1.8 to 2 plus 0 to 0.3. A curve moving
    // one unit per second then gives 0.5 forward, not 1.5 back.
    if (wrapped) {
        span(from, clip.length);
        span(0.0f, to);
    } else {
        span(from, to);
    }
    Transform& self = transform();
    // The movement is turned by the rotation held before this step's turn is added.
    self.SetLocalPositionAndRotation(self.localPosition() + self.localRotation() * move, self.localRotation() * turn);
}

}  // namespace engine
