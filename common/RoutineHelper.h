#pragma once

#include "common/Singleton.h"

namespace quorrix {

// The persistent routine runner for plain objects: what starts here runs across scene changes, whatever
// happens to the object that asked.
class RoutineHelper : public Singleton<RoutineHelper> {
public:
    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    static void StopRoutine(const engine::RoutineHandle& handle);
};

}  // namespace quorrix
