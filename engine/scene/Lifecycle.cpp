/*
 * Owns the scene objects and calls the components' steps in order: create, enable, start, update,
 * disable, destroy. Changes to active or enabled state lead to Wake or Disable, which keep the
 * list that the update passes walk. While a construction is open, new objects are only recorded,
 * and EndConstruction wakes them. Scheduled destruction waits in queues until ProcessDestroyQueue,
 * which also closes the gaps left in the update list.
 */
#include "engine/scene/Lifecycle.h"

#include "engine/core/Guard.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {
namespace {

struct LifecycleState {
    std::vector<std::unique_ptr<SceneObject>> objects;
    // A behaviour's updateSlot_ is its index here; whoever moves entries must renumber them, or
    // Disable cannot find its entry.
    std::vector<Behaviour*> updating;  // enabled behaviours on active objects; null slots are compacted
    bool updatingHasGaps = false;
    // May name a behaviour twice, when it was disabled and enabled again before its start;
    // started_ makes the second entry do nothing.
    std::vector<Ref<Behaviour>> awaitingStart;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    int constructionDepth = 0;
    std::vector<Ref<SceneObject>> constructed;
};

LifecycleState& State() { return Installed<LifecycleState>::Get("engine::Lifecycle"); }

std::string StepName(const Component& component, const char* step) {
    return DemangledName(typeid(component)) + "." + step;
}

// Pre-order walk over a snapshot, so steps may change the hierarchy while it runs.
template <class F>
void ForSubtree(SceneObject& object, bool onlyActiveSelf, const F& visit) {
    // Prunes the whole branch: below an object that is switched off, nothing can be active in the
    // hierarchy.
    if (onlyActiveSelf && !object.activeSelf()) return;
    visit(object);
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        if (child->IsAlive()) ForSubtree(child->sceneObject(), onlyActiveSelf, visit);
}

// Returns a copy, so steps may add components while the caller loops. DestroyComponent only marks
// a component, hence the test for dead ones.
std::vector<Component*> ComponentsOf(const SceneObject& object) {
    std::vector<Component*> list;
    for (const auto& c : object.components())
        if (c->IsAlive()) list.push_back(c.get());
    return list;
}

}  // namespace

SystemState Lifecycle::NewSystem() { return SystemState::Make<LifecycleState>(); }

SceneObject& Lifecycle::NewObject(std::string name, Scene* scene) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& raw = *object;
    raw.scene_ = scene;
    // The vector holds pointers, so the returned reference survives its growth; it ends when
    // DestroyNow erases the object.
    State().objects.push_back(std::move(object));
    if (State().constructionDepth > 0) State().constructed.emplace_back(&raw);
    return raw;
}

const std::vector<std::unique_ptr<SceneObject>>& Lifecycle::Objects() { return State().objects; }

void Lifecycle::ComponentAdded(SceneObject& object, Component& component) {
    if (State().constructionDepth > 0) {
        State().constructed.emplace_back(&object);
        return;
    }
    if (object.activeInHierarchy()) Wake(component);
}

void Lifecycle::Wake(Component& component) {
    if (!component.IsAlive()) return;
    if (!component.created_) {
        // Set before the call, so an OnCreate that leads back to Wake does not run twice.
        component.created_ = true;
        GuardNamed([&] { return StepName(component, "OnCreate"); }, [&] { component.OnCreate(); });
    }
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    // Checked again here because OnCreate may have destroyed or disabled the component or switched
    // its object off.
    if (behaviour && component.IsAlive() && behaviour->enabled_ && component.sceneObject().activeInHierarchy())
        Enable(*behaviour);
}

void Lifecycle::Enable(Behaviour& b) {
    if (b.enableStepDone_) return;
    b.enableStepDone_ = true;
    LifecycleState& s = State();
    // The slot is taken before OnEnable runs, so an OnEnable that disables its own behaviour finds
    // the entry to blank. With three entries in the list, the new one gets slot 3.
    b.updateSlot_ = s.updating.size();
    s.updating.push_back(&b);
    if (!b.started_) s.awaitingStart.emplace_back(&b);
    GuardNamed([&] { return StepName(b, "OnEnable"); }, [&] { b.OnEnable(); });
}

void Lifecycle::Disable(Behaviour& b) {
    if (!b.enableStepDone_) return;
    b.enableStepDone_ = false;
    LifecycleState& s = State();
    // Blanked and not erased, because an update pass may be walking the list by index and the
    // other slots must keep their numbers.
    if (b.updateSlot_ < s.updating.size() && s.updating[b.updateSlot_] == &b) {
        s.updating[b.updateSlot_] = nullptr;
        s.updatingHasGaps = true;
    }
    b.StopAllRoutines();
    GuardNamed([&] { return StepName(b, "OnDisable"); }, [&] { b.OnDisable(); });
}

void Lifecycle::ActiveStateChanged(SceneObject& object, bool wasActive) {
    const bool isActive = object.activeInHierarchy();
    if (isActive == wasActive) return;
    if (State().constructionDepth > 0) {
        State().constructed.emplace_back(&object);
        // Only waking is put off. Going inactive falls through, so behaviours already enabled are
        // disabled at once.
        if (isActive) return;
    }
    if (isActive) {
        // If a parent is switched on with child A on and child B off, the parent and A are woken;
        // B and all below it stay asleep.
        ForSubtree(object, true, [](SceneObject& o) {
            // The test is repeated for each component, since an earlier step may have switched the
            // object or an ancestor off again.
            for (Component* c : ComponentsOf(o))
                if (o.activeInHierarchy()) Wake(*c);
        });
    } else {
        ForSubtree(object, false, [](SceneObject& o) {
            for (Component* c : ComponentsOf(o))
                if (auto* b = dynamic_cast<Behaviour*>(c)) Disable(*b);
        });
    }
}

void Lifecycle::EnabledChanged(Behaviour& behaviour) {
    if (!behaviour.sceneObject().activeInHierarchy() || State().constructionDepth > 0) return;
    if (behaviour.enabled_) {
        // Through Wake and not Enable, so a component that was never created gets OnCreate before
        // OnEnable. On an inactive object only the flag changes, and Wake reads it later.
        Wake(behaviour);
    } else {
        Disable(behaviour);
    }
}

void Lifecycle::ScheduleDestroy(SceneObject& object) {
    if (object.destroyScheduled_) return;
    object.destroyScheduled_ = true;
    State().destroyQueue.emplace_back(&object);
}

void Lifecycle::ScheduleDestroy(Component& component) {
    // Queuing a component twice is allowed: by the second turn it is no longer alive, and nothing
    // more runs.
    State().componentDestroyQueue.emplace_back(&component);
}

void Lifecycle::DestroyComponent(Component& c) {
    if (!c.IsAlive()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) Disable(*b);
    // A component whose object was never active had no OnCreate, so it gets no OnDestroy either.
    if (c.created_) GuardNamed([&] { return StepName(c, "OnDestroy"); }, [&] { c.OnDestroy(); });
    c.MarkDestroyed();
}

// Works in passes over the whole subtree, parents first: every OnDisable runs before the first
// OnDestroy, and the objects themselves are marked dead only after all their components.
void Lifecycle::DestroyNow(SceneObject& object) {
    if (!object.IsAlive()) return;
    std::vector<SceneObject*> subtree;
    ForSubtree(object, false, [&](SceneObject& o) { subtree.push_back(&o); });
    for (SceneObject* o : subtree)
        for (Component* c : ComponentsOf(*o))
            if (auto* b = dynamic_cast<Behaviour*>(c)) Disable(*b);
    for (SceneObject* o : subtree)
        for (Component* c : ComponentsOf(*o)) DestroyComponent(*c);
    // Unlinked before the memory is freed below, so a surviving parent does not keep a pointer to
    // it.
    object.transform().DetachFromParent();
    for (SceneObject* o : subtree) o->MarkDestroyed();
    std::erase_if(State().objects, [](const auto& o) { return !o->IsAlive(); });
}

void Lifecycle::ProcessDestroyQueue() {
    LifecycleState& s = State();
    if (s.componentDestroyQueue.empty() && s.destroyQueue.empty() && !s.updatingHasGaps) return;
    // Each queue is moved out before its loop, so requests made by the steps do not disturb it. An
    // object scheduled by a component's OnDestroy here still goes in this call; one scheduled
    // during the object loop waits for the next.
    auto components = std::move(s.componentDestroyQueue);
    s.componentDestroyQueue.clear();
    // A queued transform is passed over, since the walks here rely on every living object having
    // one.
    for (auto& ref : components)
        if (Component* c = ref.get(); c && dynamic_cast<Transform*>(c) == nullptr) DestroyComponent(*c);

    auto objects = std::move(s.destroyQueue);
    s.destroyQueue.clear();
    // A child queued with its parent is already gone when its turn comes; the reference tells.
    for (auto& ref : objects)
        if (SceneObject* o = ref.get()) DestroyNow(*o);

    if (s.updatingHasGaps) {
        std::erase(s.updating, nullptr);
        // Closing the gaps turns [A, null, B] into [A, B], so B's slot must change from 2 to 1.
        for (std::size_t i = 0; i < s.updating.size(); ++i) s.updating[i]->updateSlot_ = i;
        s.updatingHasGaps = false;
    }
}

void Lifecycle::RunStarts() {
    LifecycleState& s = State();
    if (s.awaitingStart.empty()) return;
    // Moved out, so a behaviour enabled by some OnStart waits for the next call; until then
    // RunUpdates skips it.
    auto waiting = std::move(s.awaitingStart);
    s.awaitingStart.clear();
    for (auto& ref : waiting) {
        Behaviour* b = ref.get();
        if (!b || b->started_) continue;
        if (!b->isActiveAndEnabled()) continue;  // queued again when next enabled
        b->started_ = true;
        GuardNamed([&] { return StepName(*b, "OnStart"); }, [&] { b->OnStart(); });
    }
}

void Lifecycle::RunUpdates() {
    LifecycleState& s = State();
    // By index with the size read anew each time, because an OnUpdate may enable behaviours and
    // make the vector reallocate.
    for (std::size_t i = 0; i < s.updating.size(); ++i) {
        Behaviour* b = s.updating[i];
        if (b && b->started_) GuardNamed([&] { return StepName(*b, "OnUpdate"); }, [&] { b->OnUpdate(); });
    }
}

void Lifecycle::RunLateUpdates() {
    LifecycleState& s = State();
    for (std::size_t i = 0; i < s.updating.size(); ++i) {
        Behaviour* b = s.updating[i];
        if (b && b->started_) GuardNamed([&] { return StepName(*b, "OnLateUpdate"); }, [&] { b->OnLateUpdate(); });
    }
}

// Reaches enabled behaviours on active objects and, unlike the update passes, does not ask whether
// they have started.
void Lifecycle::NotifyApplicationPause(bool paused) {
    const std::vector<Behaviour*> list = State().updating;
    for (Behaviour* b : list)
        if (b && b->IsAlive()) GuardNamed([&] { return StepName(*b, "OnApplicationPause"); }, [&] { b->OnApplicationPause(paused); });
}

void Lifecycle::NotifyApplicationQuit() {
    const std::vector<Behaviour*> list = State().updating;
    for (Behaviour* b : list)
        if (b && b->IsAlive()) GuardNamed([&] { return StepName(*b, "OnApplicationQuit"); }, [&] { b->OnApplicationQuit(); });
}

void Lifecycle::BeginConstruction() { ++State().constructionDepth; }

void Lifecycle::EndConstruction() {
    LifecycleState& s = State();
    if (--s.constructionDepth > 0) return;
    auto constructed = std::move(s.constructed);
    s.constructed.clear();
    // An object can be listed several times, once by NewObject and again for each added component;
    // the first entry wakes everything, and for the rest Wake finds the steps already done.
    for (auto& ref : constructed) {
        SceneObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (Component* c : ComponentsOf(*o)) Wake(*c);
    }
}

void Lifecycle::DestroyAll() {
    LifecycleState& s = State();
    std::vector<SceneObject*> roots;
    // Roots alone are enough, as DestroyNow takes the whole subtree. They are collected first
    // because it erases from this very list.
    for (const auto& o : s.objects)
        if (o->IsAlive() && !o->transform().parent()) roots.push_back(o.get());
    for (SceneObject* root : roots) DestroyNow(*root);
    s.objects.clear();
    s.updating.clear();
    s.updatingHasGaps = false;
    s.awaitingStart.clear();
    s.destroyQueue.clear();
    s.componentDestroyQueue.clear();
    s.constructed.clear();
}

}  // namespace engine
