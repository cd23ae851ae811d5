/*
 * Gathers the clips by walking the state machine's layers and their states in order; without a
 * state machine the list is empty.
 */
#include "engine/anim/RuntimeAnimatorController.h"

#include <algorithm>

#include "engine/anim/AnimatorController.h"

namespace engine {

std::vector<std::shared_ptr<AnimationClip>> RuntimeAnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    const AnimatorController* machine = stateMachine();
    if (!machine) return clips;
    // Clips are matched by pointer, so two separate clips with equal content both stay.
    for (const AnimatorControllerLayer& layer : machine->layers)
        for (const AnimatorState& state : layer.states)
            if (state.motion && std::find(clips.begin(), clips.end(), state.motion) == clips.end())
                clips.push_back(state.motion);
    return clips;
}

}  // namespace engine
