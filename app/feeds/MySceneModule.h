#pragma once

#include <chrono>
#include <optional>

#include "app/feeds/MySceneInfo.h"
#include "app/feeds/ScanModule.h"
#include "engine/core/Event.h"

namespace engine {
class Slider;
}

namespace quorrix {

// A cell of the my-scenes feed: the scan with its processing state. A processing scan greys out and fills
// its bar over the first simulationTime seconds after its upload; a failed one offers to be deleted.
class MySceneModule final : public ScanModule<MySceneInfo> {
public:
    // The failed cell's delete button; carries the scan id.
    static engine::Event<int>& OnDeleteSceneButtonPressed();

    engine::Ref<engine::Text> title, views;
    engine::Ref<engine::SceneObject> bottomBg, image, mask, label;
    // Stands over the cell's graphics while it is greyed out.
    engine::Ref<engine::SceneObject> uiEffectGrayscale;
    engine::Ref<engine::SceneObject> processingOverlay, availableOverlay, failedOverlay, failedTag, failedInfoPopUp,
        failedDeleteButton, failedDeletePopUp;
    engine::Ref<engine::Button> deleteButton, selectButton;
    engine::Ref<engine::Slider> processingBar;
    float simulationTime = 60.0f;

    void SetInfo(const Record& info, int selectedItemId) override;
    void DeleteScene();
    // Now minus the record's date; nothing when the date does not parse.
    std::optional<std::chrono::system_clock::duration> GetInterval() const;
    void UpdateSceneOverlay(SceneStatus status);
    SceneStatus Status() const { return status_; }

    engine::SceneObject* Label() const { return label.get(); }
    engine::SceneObject* Title() const { return title ? &title->sceneObject() : nullptr; }
    engine::SceneObject* BottomBg() const { return bottomBg.get(); }
    engine::SceneObject* Image() const { return image.get(); }
    engine::SceneObject* Mask() const { return mask.get(); }

protected:
    void OnUpdate() override;

private:
    SceneStatus status_ = SceneStatus::Scan;
};

}  // namespace quorrix
