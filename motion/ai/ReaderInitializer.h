#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

class AIPlayer;

// Starts the scene's AI player on its reader's text as soon as the scene runs.
class ReaderInitializer : public engine::Behaviour {
public:
    // What the scene's start does: measures and shows the player's characters, selects the first, and starts
    // the reader on its text.
    static void Start(AIPlayer& player);

protected:
    void OnStart() override;
};

}  // namespace quorrix
