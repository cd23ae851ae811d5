#pragma once

#include "common/RigType.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Takes the host's place where there is none: at its first frame it puts the simulated host on the host
// channel, which agrees to every owner's action, and sends a demonstration record through the bridge's switch
// message. The record names no target, so it only becomes the current record.
class EditorNativeSimulator : public engine::Behaviour {
public:
    RigType inputRig = RigType::Gen3;

protected:
    void OnStart() override;
};

}  // namespace quorrix
