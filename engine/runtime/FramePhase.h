#pragma once

namespace engine {

// Where a program's own per-frame work runs: after the engine's steps of that phase.
enum class FramePhase {
    Input,      // after platform events, input, video players and network
    Animation,  // after animation sampling and tweens, before late update
    Render,     // after the frame is drawn and presented
};

}  // namespace engine
