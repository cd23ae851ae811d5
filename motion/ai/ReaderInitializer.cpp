/*
 * Finds the scene's player and hands it to Start, which prepares the characters first and calls
 * Startup last; without a player it logs a warning and leaves.
 */
#include "motion/ai/ReaderInitializer.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "motion/ai/AIPlayer.h"

namespace quorrix {

void ReaderInitializer::Start(AIPlayer& player) {
    player.SetupModels();
    player.SetActive(true);
    player.SetModelActive(0);
    player.Startup();
}

void ReaderInitializer::OnStart() {
    AIPlayer* player = engine::FindObjectOfType<AIPlayer>();
    if (!player) {
        engine::Log::Warning("No AI player in the loaded scenes to start");
        return;
    }
    Start(*player);
}

}  // namespace quorrix
