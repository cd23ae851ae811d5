#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "motion/live/OnPremDummyData.h"

namespace quorrix {

// Plays stored pose vectors into the scene's AI player at 30 a second, for ever: after the last one the
// characters rest for 1.5 s, then the list starts again.
class OnPremDummyStream : public engine::Behaviour {
public:
    static constexpr double kFrameSeconds = 0.033333335;
    static constexpr double kRestSeconds = 1.5;

    std::shared_ptr<OnPremDummyData> streamData;

    // Each call adds one more endless loop, as long as the component lives.
    void StartStream();

private:
    engine::Routine Stream();
};

}  // namespace quorrix
