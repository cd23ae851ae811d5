#pragma once

#include <future>
#include <string>

namespace engine {

// The outcome of the push client's dependency check.
enum class PushDependencyStatus {
    Available,
    // No broker is named in the settings.
    UnavailableMissing,
    // A push setting cannot be used.
    UnavailableInvalid,
    // The messaging library did not start.
    UnavailableOther,
};

std::string ToString(PushDependencyStatus status);

// Checks the settings and the messaging library on a thread of its own; the future is ready once it has.
std::future<PushDependencyStatus> CheckPushDependencies();

}  // namespace engine
