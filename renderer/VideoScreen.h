#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/video/VideoPlayer.h"

namespace quorrix {

// The renderer's video player and the screen surface it shows on. The renderer moves the video only by
// stepping it frame by frame, so the player is never advanced by the clock here; each new picture is put on
// the surface's material before the frame is drawn.
class VideoScreen final : public engine::Behaviour {
public:
    engine::VideoPlayer player;

protected:
    void OnLateUpdate() override;

private:
    std::shared_ptr<engine::Texture2D> texture_;
    std::uint64_t shownVersion_ = 0;
};

}  // namespace quorrix
