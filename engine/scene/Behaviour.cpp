/*
 * Keeps a behaviour's enabled flag and the routines it started. A flag change goes to Lifecycle,
 * which decides whether a step is due; its disable step comes back through StopAllRoutines.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Lifecycle::EnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && IsCreated() && sceneObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Routine not started: " + name() + " is inactive");
        return {};
    }
    // Forgets finished routines at each start, so the list does not grow with every routine ever
    // run.
    std::erase_if(routines_, [](const RoutineHandle& h) { return !h.IsRunning(); });
    RoutineHandle handle = RoutineScheduler::Start(std::move(routine), DemangledName(typeid(*this)) + " on " + name());
    if (handle.IsRunning()) routines_.push_back(handle);
    return handle;
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    handle.Stop();
    std::erase_if(routines_, [](const RoutineHandle& h) { return !h.IsRunning(); });
}

void Behaviour::StopAllRoutines() {
    // Moved out first, so whatever Stop sets off cannot change the list under the loop.
    auto routines = std::move(routines_);
    routines_.clear();
    for (const RoutineHandle& h : routines) h.Stop();
}

}  // namespace engine
