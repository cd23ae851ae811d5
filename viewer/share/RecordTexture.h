#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "viewer/share/ViewRecording.h"

namespace quorrix {

// An older test bench of record-and-share: films the screen for ten seconds with its sound, says on a label
// how far it got, and shares the file. No screen starts it.
class RecordTexture : public engine::Behaviour {
public:
    static constexpr double kLengthSeconds = 10.0;

    // Scene data.
    bool autoStartRecordingOnStartup = false;
    engine::Ref<engine::Camera> recordingMainCamera;
    engine::Ref<engine::Camera> mainCam;  // the scene's main camera when empty
    engine::Ref<engine::Text> statusLabel;

    void TriggerRecordAndShare();
    bool IsRecording() const { return recorder_.IsRecording(); }

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine RecordRoutine();
    engine::Routine ShareRoutine(std::string path);
    void OnRecording(const engine::Result<std::string>& path);
    void SetStatus(const std::string& text);
    void AppendStatus(const std::string& text);

    ViewRecording recorder_;
    std::shared_ptr<engine::RenderTexture> texture_;
    engine::RoutineHandle recordRoutine_;
    engine::RoutineHandle shareRoutine_;
};

}  // namespace quorrix
