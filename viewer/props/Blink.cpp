/*
 * Compares the clock with the time of the next blink and, once it has passed, starts a routine
 * that closes the eyes, waits and opens them while updates carry on.
 */
#include "viewer/props/Blink.h"

#include "engine/core/Time.h"

namespace quorrix {
namespace {

constexpr float kClosed = 100.0f;
constexpr float kShortestPause = 1.0f;
constexpr float kLongestPause = 5.0f;

}  // namespace

void Blink::OnUpdate() {
    const double now = engine::Time::time();
    if (now <= blinkEyeTime) return;
    previousBlinkEyeRate = blinkEyeRate;
    // This uses the pause drawn at the previous blink, and the one drawn below waits its turn: 3
    // seconds drawn at one blink separate the two blinks after it.
    blinkEyeTime = now + blinkEyeRate;
    StartRoutine(CloseAndOpen());
    std::uniform_real_distribution<float> pause(kShortestPause, kLongestPause);
    do blinkEyeRate = pause(random_);
    while (blinkEyeRate == previousBlinkEyeRate);
}

engine::Routine Blink::CloseAndOpen() {
    SetEyes(kClosed);
    std::uniform_real_distribution<float> closedFor(blinkspeed, blinkspeedMax);
    // By default at most 0.5 seconds, shorter than the shortest drawn pause of 1 second, so the
    // eyes open again before that pause ends.
    co_await engine::WaitSeconds{closedFor(random_)};
    SetEyes(0.0f);
}

void Blink::SetEyes(float weight) {
    engine::SkinnedMeshRenderer* renderer = skin.get();
    if (!renderer) return;
    if (!multipleBLS) {
        renderer->SetBlendShapeWeight(0, weight);
        return;
    }
    for (int index : indexes) renderer->SetBlendShapeWeight(index, weight);
}

}  // namespace quorrix
