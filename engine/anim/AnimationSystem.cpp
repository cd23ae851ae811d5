/*
 * Keeps a registry of animation components and advances them once per frame. Animation components
 * run before Animators, so where both write the same node the Animator's pose stays. Each group is
 * copied into a snapshot of references just before it runs, which lets a component register or
 * unregister others during the step.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Registry {
    std::vector<Animation*> animations;
    std::vector<Animator*> animators;
    // Reused every frame, so sampling allocates nothing.
    std::vector<Ref<Animation>> animationSnapshot;
    std::vector<Ref<Animator>> animatorSnapshot;
};

Registry& Components() { return Installed<Registry>::Get("engine::AnimationSystem"); }

template <class T>
void AddUnique(std::vector<T*>& list, T& item) {
    // Registering twice must not advance a component twice in one frame.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void RemoveFrom(std::vector<T*> Registry::*list, T& item) {
    // Find may yield no registry, and then there is nothing to remove; destructors can therefore
    // call this late.
    if (Registry* registry = Installed<Registry>::Find()) std::erase(registry->*list, &item);
}

// Components may be removed while others are sampled, so each step runs on a snapshot of live references.
template <class T>
std::vector<Ref<T>>& Snapshot(const std::vector<T*>& list, std::vector<Ref<T>>& snapshot) {
    snapshot.assign(list.begin(), list.end());
    return snapshot;
}

}  // namespace

void AnimationSystem::Add(Animation& animation) { AddUnique(Components().animations, animation); }
void AnimationSystem::Remove(Animation& animation) { RemoveFrom(&Registry::animations, animation); }
void AnimationSystem::Add(Animator& animator) { AddUnique(Components().animators, animator); }
void AnimationSystem::Remove(Animator& animator) { RemoveFrom(&Registry::animators, animator); }

SystemState AnimationSystem::NewSystem() { return SystemState::Make<Registry>(); }

void AnimationSystem::Sample() {
    Registry& r = Components();
    if (r.animations.empty() && r.animators.empty()) return;
    const float dt = static_cast<float>(Time::deltaTime());
    // A reference is tested just before its call, since an earlier component's step may have
    // destroyed the object. One that was merely unregistered midway is still called this frame.
    for (const Ref<Animation>& animation : Snapshot(r.animations, r.animationSnapshot))
        if (animation) GuardNamed([&] { return "animation of " + animation->name(); }, [&] { animation->Advance(dt); });
    for (const Ref<Animator>& animator : Snapshot(r.animators, r.animatorSnapshot))
        if (animator) GuardNamed([&] { return "animator of " + animator->name(); }, [&] { animator->Advance(dt); });
    // Drops the references until the next frame but keeps the vectors' capacity.
    r.animationSnapshot.clear();
    r.animatorSnapshot.clear();
}

}  // namespace engine
