#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// Starts the scene's AI player on its reader's text as soon as the scene runs.
class ReaderInitializer : public engine::Behaviour {
protected:
    void OnStart() override;
};

}  // namespace quorrix
