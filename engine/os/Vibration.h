#pragma once

#include "engine/core/SystemState.h"

namespace engine {

class Runtime;

// The device's vibrator. A desktop has none: each vibration is logged and counted for whoever reads it.
class Vibration {
public:
    static void Vibrate();
    // Vibrations in this runtime so far.
    static int count();

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
