/*
 * Computes every easing from the "in" curve of its family, which Evaluate mirrors for "out" and
 * joins with its mirror for "in-out". Family and variant come from the enum's numeric order, so
 * Linear must stay first, followed by groups of In, Out and InOut.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

float InOf(Ease ease, float t);

// Four parabolas whose lowest points rise from 0 to 0.75, 0.9375 and 0.984375; neighbours meet at
// 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The "in" curve of each family; "out" and "in-out" are derived from it.
float InOf(Ease family, float t) {
    switch (family) {
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::InQuint: return t * t * t * t * t;
        // At 0 the power would give about 0.001, so the start is pinned to exactly 0.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::InElastic:
            if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        default: return t;
    }
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (ease == Ease::Linear) return t;
    const int index = static_cast<int>(ease) - 1;
    // OutCubic is 8, so index is 7: the family is 1 + 2 * 3 = 7, InCubic, and the remainder 1
    // selects "out".
    const auto family = static_cast<Ease>(1 + (index / 3) * 3);
    switch (index % 3) {
        case 0: return InOf(family, t);
        case 1: return 1.0f - InOf(family, 1.0f - t);
        default:
            // InOutQuad at 0.75 takes InQuad(0.5) = 0.25 and returns 1 - 0.125 = 0.875.
            return t < 0.5f ? InOf(family, 2.0f * t) / 2.0f : 1.0f - InOf(family, 2.0f - 2.0f * t) / 2.0f;
    }
}

}  // namespace engine
