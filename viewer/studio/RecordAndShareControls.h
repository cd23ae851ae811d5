#pragma once

#include "engine/scene/SceneManager.h"

namespace quorrix {

// What the viewer needs of the scene's record-and-share controller, found among the loaded scenes. A scene
// without one offers no recording.
class RecordAndShareControls {
public:
    virtual ~RecordAndShareControls() = default;

    static RecordAndShareControls* Find() { return engine::FindObjectOfType<RecordAndShareControls>(); }

    virtual void TriggerRecordAndShare() = 0;
    virtual void CancelRecording() = 0;
    virtual bool IsInRecordingCycle() const = 0;
};

}  // namespace quorrix
