/*
 * Pumps camera pictures into the pose engine from a routine that wakes at the end of each rendered
 * frame. A new picture is blitted into the render texture, read back into the processed texture
 * and passed on as raw pixels. `processAI` is the only stop signal: clearing it does not end the
 * routine at once, which sees it at its next wake.
 */
#include "motion/live/AIEngineController.h"

#include "capture/ActiveWebCam.h"
#include "capture/WebCamRecorder.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace quorrix {

void AIEngineController::OnCreate() {
    WebCamRecorder::OnWebCamStartRecording.Subscribe(*this, [this](const std::string& path) { StartProcessing(path); });
    ActiveWebCam::OnWebCamStopStreaming.Subscribe(*this, [this] { StopProcessing(); });
    // The engine's picture keeps no depth: nothing is drawn into it but the camera image.
    cachedRender_ = std::make_shared<engine::RenderTexture>(kFrameWidth, kFrameHeight, 0);
    processedTexture_ = std::make_shared<engine::Texture2D>(engine::Image(kFrameWidth, kFrameHeight));
}

void AIEngineController::OnStart() {
    if (processAI) StartPump();
}

// A take's video is not processed here: the engine sees the live frames only.
void AIEngineController::StartProcessing(const std::string&) {}

void AIEngineController::StartPump() {
    processAI = true;
    // Also covers a stop and restart before the routine has woken: the running pump carries on and
    // no second one starts.
    if (pump_.IsRunning()) return;
    pump_ = StartRoutine(ProcessRoutine());
    engine::Log::Info("The pose engine takes the camera's frames at 640 x 480");
}

const engine::Texture2D& AIEngineController::GetProcessedTexture() {
    if (ActiveWebCam::HasInstance()) {
        if (const std::shared_ptr<WebCamTexture>& camera = ActiveWebCam::Instance().Texture) {
            engine::Renderer::Blit(*camera, cachedRender_.get());
            processedTexture_->SetPixels(cachedRender_->ReadPixels());
        }
    }
    // Without a camera this is the picture from the last successful read.
    return *processedTexture_;
}

engine::Routine AIEngineController::ProcessRoutine() {
    while (true) {
        co_await engine::EndOfFrame();
        // Checked after the wait, so no frame is fed once the flag is cleared. The render
        // texture's resources are released on the way out.
        if (!processAI) {
            cachedRender_->Release();
            co_return;
        }
        // A missing engine or camera skips this frame only; the pump keeps waiting for them.
        if (!engine || !ActiveWebCam::HasInstance()) continue;
        const std::shared_ptr<WebCamTexture> camera = ActiveWebCam::Instance().Texture;
        // Pictures the camera has not renewed are skipped, which also saves the blit and
        // read-back.
        if (camera && camera->didUpdateThisFrame()) engine->ProcessFrame(GetProcessedTexture().image().pixels);
    }
}

}  // namespace quorrix
