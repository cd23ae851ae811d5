#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RawImage.h"

namespace quorrix {

// A sample of the live camera's events: while the camera streams, an image of its size is shown on this
// object, ready for a user's own pixels (the sample fills none).
class GettingRawDataExample : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> rawImage;
    std::shared_ptr<engine::Texture2D> texture;
    bool isStreaming = false;

protected:
    void OnCreate() override;

private:
    void OnStreamingStarted();
};

}  // namespace quorrix
