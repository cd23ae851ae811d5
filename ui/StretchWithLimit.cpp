/*
 * Compares the reference size and limits with those last applied at each update, and writes
 * sizeDelta only when something differs. Enable and start also schedule a routine that invalidates
 * the remembered values, so that the sizes are applied again even if nothing changed.
 */
#include "ui/StretchWithLimit.h"

#include <algorithm>

namespace quorrix {

void StretchWithLimit::OnEnable() { RestartForcedApply(); }

void StretchWithLimit::OnStart() { RestartForcedApply(); }

void StretchWithLimit::RestartForcedApply() {
    // Enable and start may both come here; stopping the earlier routine leaves one pending.
    StopRoutine(forcedApply_);
    forcedApply_ = StartRoutine(ForceApplyNextFrame());
}

engine::Routine StretchWithLimit::ForceApplyNextFrame() {
    co_await engine::NextFrame{};
    previousRefWidth = previousRefHeight = previousLimitWidth = previousLimitHeight = -1.0f;
}

void StretchWithLimit::OnUpdate() {
    if (!fullyStretchedReferenceRect || !myRect) return;
    const glm::vec2 reference = fullyStretchedReferenceRect->size();
    if (doItForWidth &&
        (reference.x != previousRefWidth || limitWidth != previousLimitWidth || limitHeight != previousLimitHeight)) {
        previousRefWidth = reference.x;
        previousLimitWidth = limitWidth;
        previousLimitHeight = limitHeight;
        myRect->sizeDelta = {std::min(limitWidth, reference.x), myRect->sizeDelta.y};
    }
    if (doItForHeight &&
        (reference.y != previousRefHeight || limitWidth != previousLimitWidth || limitHeight != previousLimitHeight)) {
        previousRefHeight = reference.y;
        previousLimitWidth = limitWidth;
        previousLimitHeight = limitHeight;
        // The extra height is added after the limit: a reference of 300, a limit of 100 and an
        // extra 20 give 120.
        myRect->sizeDelta = {myRect->sizeDelta.x, std::min(limitHeight, reference.y) + additionalHeight};
    }
}

}  // namespace quorrix
