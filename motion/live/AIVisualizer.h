#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RawImage.h"
#include "motion/ai/AIOutputReader.h"
#include "motion/live/OnPremDummyStream.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The desktop's live-mode screen: brings up the on-premises setup and plays a pose recording or an AI output
// text chosen in a file dialog on its characters, showing the setup's 3D view in `view`.
class AIVisualizer : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<VisualizerController> visualizerController;
    engine::Ref<engine::RawImage> view;
    // The looped recording, emptied when an AI output text takes over (its round in progress plays out).
    engine::Ref<OnPremDummyStream> loopedStream;

    // Asks for one ".json" file and plays it; a cancelled dialog does nothing, a file that is not a finished
    // pose recording shows why.
    void LoadJson();
    // Asks for one ".json" AI output text and starts the scene's AI player on it, as the player starts on the
    // text of its scene; once read, the log names its frame count. A text without frames shows why.
    void LoadAIOutput();
    // Ends the AI output text that plays, so that poses from elsewhere have the characters to themselves.
    static void StopAIOutput();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The chosen file; nothing when the dialog was cancelled or failed (which it then shows).
    static std::optional<std::filesystem::path> ChooseJson(const std::string& title);
    void SetupCamera();
    void ShowRender(const std::shared_ptr<engine::RenderTexture>& render);

    int loadedSubscription_ = 0;
    int renderSubscription_ = 0;
    // The reader whose completions this screen reports; the setup brings a new one each time it loads.
    engine::Ref<AIOutputReader> followedReader_;
};

}  // namespace quorrix
