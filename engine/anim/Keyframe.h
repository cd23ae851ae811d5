#pragma once

#include <algorithm>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
};

inline glm::vec3 Interpolate(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
// Shortest arc, so that keys stored with opposite signs do not spin the long way round.
inline glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, t));
}

// The value at `time`: held before the first and after the last key, interpolated between.
// Keys must be sorted by time and non-empty.
template <class T>
T SampleKeys(const std::vector<Keyframe<T>>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe<T>& key) { return t < key.time; });
    const auto previous = next - 1;
    const float span = next->time - previous->time;
    const float t = span > 0.0f ? (time - previous->time) / span : 0.0f;
    return Interpolate(previous->value, next->value, t);
}

}  // namespace engine
