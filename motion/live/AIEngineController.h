#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "motion/live/AIEngine.h"

namespace quorrix {

// Prepares the live camera's frames for a pose engine: each new camera frame is scaled on the graphics
// processor into a fixed 640 x 480 picture, read back once and fed to the engine while `processAI` is set.
class AIEngineController : public engine::Behaviour {
public:
    static constexpr int kFrameWidth = 640;
    static constexpr int kFrameHeight = 480;

    // Scene data.
    std::shared_ptr<AIEngine> engine;
    // The pump runs while it is set; a stop of the camera clears it.
    bool processAI = false;

    AIEngine* Engine() const { return engine.get(); }
    void StartProcessing(const std::string& videoPath);
    void StopProcessing() { processAI = false; }
    // Sets `processAI` and starts the pump unless it runs.
    void StartPump();
    // The camera's image now, scaled into the engine's picture.
    const engine::Texture2D& GetProcessedTexture();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine ProcessRoutine();

    std::shared_ptr<engine::RenderTexture> cachedRender_;
    std::shared_ptr<engine::Texture2D> processedTexture_;
    engine::RoutineHandle pump_;
};

}  // namespace quorrix
