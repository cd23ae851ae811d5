/*
 * Keeps one camera texture on the singleton and moves it along once per frame. A start swaps the
 * texture and launches a routine that waits for its first frame, sizes the shared pixel buffer and
 * then raises the start event. The input-phase hook feeds the texture, and when an update fails it
 * goes through the normal stop before reporting the loss.
 */
#include "capture/ActiveWebCam.h"

#include "capture/WebCamRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/os/Screen.h"
#include "engine/runtime/Runtime.h"

#include <cmath>

namespace quorrix {

// Fractions are rounded down: a 1080 by 1919 screen requests 810 by 1439, since 0.75 * 1919 is
// 1439.25.
engine::Status ActiveWebCam::StartWebCamStream(const engine::CameraDevice& device) {
    const int width = static_cast<int>(std::floor(0.75 * engine::Screen::width()));
    const int height = static_cast<int>(std::floor(0.75 * engine::Screen::height()));
    return StartWebCamStream(device, width, height, 30);
}

engine::Status ActiveWebCam::StartWebCamStream(const engine::CameraDevice& device, int requestedWidth,
                                               int requestedHeight, int requestedFPS) {
    ActiveWebCam& self = Instance();
    // The old texture is stopped directly and not through StopWebCamStream, so replacing a stream
    // raises no stop event.
    if (self.Texture) self.Texture->Stop();
    self.Device = device;
    const bool landscape = WebCamRecorder::IsLandscape();
    self.Texture = std::make_shared<WebCamTexture>(device, landscape ? requestedHeight : requestedWidth,
                                                   landscape ? requestedWidth : requestedHeight, requestedFPS);
    engine::Status played = self.Texture->Play();
    engine::Log::Info("Active web cam: " + std::to_string(self.Texture->width()) + " : " +
                      std::to_string(self.Texture->height()));
    self.StartRoutine(self.FireOnWebCamStartStreaming());
    return played;
}

void ActiveWebCam::StopWebCamStream() {
    ActiveWebCam& self = Instance();
    if (self.Texture) self.Texture->Stop();
    OnWebCamStopStreaming.Invoke();
}

float ActiveWebCam::AspectRatio() {
    const ActiveWebCam& self = Instance();
    // Zero stands for "not known yet" and also keeps the division away from a zero height.
    if (!self.Texture || self.Texture->height() == 0) return 0.0f;
    return static_cast<float>(self.Texture->width()) / static_cast<float>(self.Texture->height());
}

void ActiveWebCam::OnCreate() {
    // When registration is refused no hook is added, so updateHook_ stays 0 and OnDestroy has
    // nothing to remove.
    if (!RegisterInstance()) return;
    updateHook_ = engine::Runtime::Current().AddHook(engine::FramePhase::Input, "ActiveWebCam",
                                                     [this] { UpdateTexture(); });
}

void ActiveWebCam::UpdateTexture() {
    if (!Texture) return;
    if (const engine::Status running = Texture->Update(engine::Time::unscaledDeltaTime()); !running) {
        // Stopped first, so that a listener may start another camera at once.
        StopWebCamStream();
        OnWebCamLost.Invoke(running.error());
    }
}

void ActiveWebCam::OnDestroy() {
    if (updateHook_ != 0) engine::Runtime::Current().RemoveHook(updateHook_);
}

engine::Routine ActiveWebCam::FireOnWebCamStartStreaming() {
    // Texture is read again at each check, so the wait follows whichever texture is current.
    co_await engine::WaitUntil([this] { return Texture && Texture->didUpdateThisFrame(); });
    co_await engine::EndOfFrame();
    // The size is taken only now, after a frame has arrived. Both factors are widened before they
    // are multiplied, so the product is not formed in int.
    RawData.colors.assign(static_cast<std::size_t>(Texture->width()) * static_cast<std::size_t>(Texture->height()),
                          glm::u8vec4(0));
    OnWebCamStartStreaming.Invoke();
}

}  // namespace quorrix
