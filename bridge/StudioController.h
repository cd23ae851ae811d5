#pragma once

#include "engine/scene/SceneManager.h"

#include <string>

namespace quorrix {

// What the host bridge asks of the studio viewer's controller, the one of the loaded viewer scene. The bridge
// finds it among the loaded scenes; while there is none, host results are ignored.
class StudioController {
public:
    virtual ~StudioController() = default;

    static StudioController* Find() { return engine::FindObjectOfType<StudioController>(); }

    // Settings application and scan changes.
    virtual void ApplySettings() = 0;
    virtual void InitVisualizer() = 0;
    virtual void ResetPreviousAnimData() = 0;
    virtual void SetVisualizerEnabled(bool newState) = 0;
    // The same scan shown again: the video display comes back and the previously loaded clip is loaded again.
    virtual void RestorePreviousAnimation() = 0;
    virtual void ResumePlay() = 0;

    // A host text made ready for display, its links clickable.
    virtual std::string PrepTextForTMProLinkDisplay(const std::string& text) = 0;

    // The host's answers to the owner's actions.
    virtual void EditScanDescriptionSuccess() = 0;
    virtual void EditScanDescriptionError() = 0;
    virtual void DeleteScanSuccess() = 0;
    virtual void DeleteScanError() = 0;
    virtual void AccessUpdateSuccess() = 0;
    virtual void ToggleExploreSuccess() = 0;
    virtual void RenameScanSuccess() = 0;
    virtual void RenameScanError() = 0;
};

}  // namespace quorrix
