#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

// A component with per-frame steps and routines. Routines stop when it is disabled or destroyed.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and created.
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait. On an inactive host nothing runs.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Lifecycle;
    bool enabled_ = true;
    bool enableStepDone_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    std::size_t updateSlot_ = 0;
    std::vector<RoutineHandle> routines_;
};

}  // namespace engine
