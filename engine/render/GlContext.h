#pragma once

namespace engine {

// Tracks the one GL context of the process. GPU objects remember the generation they were made in and
// delete themselves only while that context still lives, so objects that outlive a display are safe.
class GlContext {
public:
    static void MarkCreated();
    static void MarkDestroyed();
    static bool IsAlive(unsigned generation);
    // 0 when no context is current.
    static unsigned generation();
};

}  // namespace engine
