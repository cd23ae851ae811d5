#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/video/VideoFrameTexture.h"
#include "engine/video/VideoPlayer.h"

namespace quorrix {

// The renderer's video player and the screen surface it shows on. The renderer moves the video only by
// stepping it frame by frame, so the player is never advanced by the clock here; each new picture is put on
// the surface's material before the frame is drawn.
class VideoScreen final : public engine::Behaviour {
public:
    engine::VideoPlayer player;

    // Lets the pictures and their textures go, once the last image is drawn.
    void ReleasePictures();

protected:
    void OnLateUpdate() override;

private:
    // Taken in turn: a software rasteriser may still be drawing the last frame from one, and a picture
    // written into that one would wait for it.
    engine::VideoFrameTexture frames_[2];
    int shown_ = 0;
    std::uint64_t shownVersion_ = 0;
};

}  // namespace quorrix
