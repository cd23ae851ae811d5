/*
 * Plays named clips on the object's transform. Each clip gets an AnimationState holding its time,
 * speed and enabled flag; Play and Stop only change those, and Advance moves the enabled states on
 * and applies their poses. While enabled, the component is registered with AnimationSystem.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/RendererVisibility.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The system must not keep a reference to a destroyed animation, even if OnDisable has not run.
Animation::~Animation() { AnimationSystem::Remove(*this); }

AnimationState& Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    // The first clip added becomes the default that Play() without a name looks for.
    if (!clip) clip = newClip;
    // Removing first keeps names unique: adding under a used name replaces that state, and
    // pointers to the old one dangle.
    RemoveClip(name);
    states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(newClip)));
    return *states_.back();
}

void Animation::RemoveClip(std::string_view name) {
    // A copy: the name may be a removed state's own, freed while the rest are still compared against it.
    const std::string removed(name);
    std::erase_if(states_, [&removed](const auto& state) { return state->name() == removed; });
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& state : states_)
        if (state->name() == name) return state.get();
    return nullptr;
}

std::vector<AnimationState*> Animation::states() const {
    std::vector<AnimationState*> all;
    for (const auto& state : states_) all.push_back(state.get());
    return all;
}

bool Animation::Play() {
    // The default is found by clip, not by name; if its state was removed, nothing starts and
    // false comes back.
    for (const auto& state : states_)
        if (state->clip() == clip) return Play(state->name());
    return false;
}

bool Animation::Play(std::string_view name) {
    AnimationState* chosen = GetState(name);
    // An unknown name leaves whatever is playing untouched.
    if (!chosen) return false;
    for (const auto& state : states_)
        if (state.get() != chosen) state->enabled = false;
    // The time is kept, so a state switched off by another Play resumes where it was; Rewind or
    // Stop resets it.
    chosen->enabled = true;
    return true;
}

void Animation::Stop() {
    for (const auto& state : states_) {
        state->enabled = false;
        state->time = 0.0f;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = GetState(name)) {
        state->enabled = false;
        state->time = 0.0f;
    }
}

void Animation::Rewind() {
    for (const auto& state : states_) state->time = 0.0f;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* state = GetState(name)) state->time = 0.0f;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& state) { return state->enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = GetState(name);
    return state && state->enabled;
}

void Animation::Sample() {
    // Applies the poses at the current times without moving them on.
    for (const auto& state : states_)
        if (state->enabled) state->Apply(transform());
}

void Animation::Advance(float deltaTime) {
    // While no renderer is visible the times stand still too, so the clip resumes where it was.
    if (cullingType == AnimationCullingType::BasedOnRenderers && !AnyRendererVisible(sceneObject())) return;
    for (const auto& state : states_) {
        if (!state->enabled) continue;
        state->time += deltaTime * state->speed;
        // The pose is applied before the end check resets the time; the other way round, the clip
        // would finish on its first pose.
        state->Apply(transform());
        // A clip that plays once stops at its end, showing its last pose.
        const bool pastEnd = state->speed >= 0.0f ? state->time >= state->length() : state->time <= 0.0f;
        // With length 2, a step from 1.9 by 0.2 reaches 2.1 and stops. A negative speed ends at 0,
        // so reverse play must start from a later time or it stops at its first step.
        if (state->wrapMode == AnimationWrapMode::Once && pastEnd) {
            state->enabled = false;
            state->time = 0.0f;
        }
    }
}

void Animation::OnEnable() {
    AnimationSystem::Add(*this);
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() { AnimationSystem::Remove(*this); }

}  // namespace engine
