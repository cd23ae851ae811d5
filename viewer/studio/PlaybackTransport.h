#pragma once

#include "engine/scene/SceneManager.h"

namespace quorrix {

// What the controller needs of the playback transport (pause, resume and the scrub bar), found among the
// loaded scenes. A scene without one has no scrubbing.
class PlaybackTransport {
public:
    virtual ~PlaybackTransport() = default;

    static PlaybackTransport* Find() { return engine::FindObjectOfType<PlaybackTransport>(); }

    // The user holds the scrub slider.
    virtual bool isDragging() const = 0;
    virtual void SetVideoWasPlayingBeforeScrubbing(bool wasPlaying) = 0;
    virtual void ResumePlay() = 0;
};

}  // namespace quorrix
