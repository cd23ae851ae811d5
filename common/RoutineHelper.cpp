/*
 * Forwards to the shared instance's inherited Behaviour methods; without the Behaviour:: qualifier
 * each static would call itself endlessly.
 */
#include "common/RoutineHelper.h"

namespace quorrix {

engine::RoutineHandle RoutineHelper::StartRoutine(engine::Routine routine) {
    return Instance().Behaviour::StartRoutine(std::move(routine));
}

void RoutineHelper::StopRoutine(const engine::RoutineHandle& handle) { Instance().Behaviour::StopRoutine(handle); }

}  // namespace quorrix
