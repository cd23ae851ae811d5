#pragma once

#include <random>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Random eye blinks of a character: its blend shapes that close the eyes go to full weight for a moment, every
// one to five seconds, never twice in a row after the same pause.
class Blink : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::SkinnedMeshRenderer> skin;
    float blinkspeed = 0.1f;     // shortest closed time, seconds
    float blinkspeedMax = 0.5f;  // longest closed time, seconds
    bool blenshape = true;
    bool multipleBLS = false;  // several shapes close the eyes: those of `indexes`, else shape 0
    std::vector<int> indexes;

    // Seconds to the blink after the next one; the pause before a blink is the rate drawn at the one before.
    float blinkEyeRate = 0.0f;
    float previousBlinkEyeRate = 0.0f;
    double blinkEyeTime = 0.0;  // when the next blink comes

protected:
    void OnUpdate() override;

private:
    engine::Routine CloseAndOpen();
    void SetEyes(float weight);

    std::mt19937 random_{std::random_device{}()};
};

}  // namespace quorrix
