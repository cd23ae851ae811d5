/*
 * Lets an engine refuse to start by throwing when it is not marked compatible.
 */
#include "motion/live/AIEngine.h"

namespace quorrix {

void AIEngine::CheckCompatibility() const {
    if (!isCompatible_) throw PlatformNotSupported(std::string(kRunningPlatform) + " Platform does not support this engine!");
}

}  // namespace quorrix
