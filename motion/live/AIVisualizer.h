#pragma once

#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RawImage.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The desktop's live-mode screen: brings up the on-premises setup and plays a pose recording chosen in a
// file dialog on its characters, showing the setup's 3D view in `view`.
class AIVisualizer : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<VisualizerController> visualizerController;
    engine::Ref<engine::RawImage> view;

    // Asks for one ".json" file and plays it; a cancelled dialog does nothing, a file that is not a finished
    // pose recording shows why.
    void LoadJson();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetupCamera();
    void ShowRender(const std::shared_ptr<engine::RenderTexture>& render);

    int loadedSubscription_ = 0;
    int renderSubscription_ = 0;
};

}  // namespace quorrix
