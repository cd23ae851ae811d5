#pragma once

#include "capture/Color32Array.h"
#include "capture/WebCamTexture.h"
#include "common/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/media/CameraDevice.h"

#include <memory>
#include <string>

namespace quorrix {

// The one live camera of the program, shared by the camera page, the recorder and the live mode. Its stream
// outlives the page that started it until somebody stops it. Its image takes each new camera frame at the
// start of the frame, so every component sees the same frame.
class ActiveWebCam : public Singleton<ActiveWebCam> {
public:
    using WebCamAction = engine::Event<>;

    engine::CameraDevice Device;
    std::shared_ptr<WebCamTexture> Texture;

    static inline Color32Array RawData;
    // Once per start, when that stream's first frame has arrived.
    static inline WebCamAction OnWebCamStartStreaming;
    // By every stop.
    static inline WebCamAction OnWebCamStopStreaming;
    // With the reason, when the running camera goes away or sends frames that cannot be shown, once the
    // stream has been stopped as by StopWebCamStream.
    static inline engine::Event<const std::string&> OnWebCamLost;

    // At three quarters of the screen's size and 30 frames per second.
    static engine::Status StartWebCamStream(const engine::CameraDevice& device);
    // The request is turned to the screen: in landscape `requestedHeight` is asked as the width.
    static engine::Status StartWebCamStream(const engine::CameraDevice& device, int requestedWidth,
                                            int requestedHeight, int requestedFPS);
    static void StopWebCamStream();
    // Width over height of the camera image; 0 until a frame has arrived.
    static float AspectRatio();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine FireOnWebCamStartStreaming();
    void UpdateTexture();

    int updateHook_ = 0;
};

}  // namespace quorrix
