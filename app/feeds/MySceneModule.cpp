/*
 * Shows a my-scenes cell in the state of its scan. SetInfo fills the texts and looks up the
 * status, UpdateSceneOverlay stores it and switches the overlays, and OnUpdate reads the stored
 * status each frame to move the processing bar. Deletion is only announced here, through an event
 * that carries the scan id.
 */
#include "app/feeds/MySceneModule.h"

#include "app/feeds/SceneDate.h"
#include "engine/ui/Slider.h"

namespace quorrix {
namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// One event serves all cells and is created on first use, so a listener subscribes once however
// often cells are recycled.
engine::Event<int>& MySceneModule::OnDeleteSceneButtonPressed() {
    static engine::Event<int> event;
    return event;
}

void MySceneModule::SetInfo(const Record& info, int selectedItemId) {
    ScanModule::SetInfo(info, selectedItemId);
    // The base has already hidden the cell; the lines below dereference the record.
    if (!info) return;
    if (title) title->text = info->title;
    if (views) views->text = info->views;
    ShowLikes(info->likes);
    // Without status data the scan counts as Scan, which leaves the cell clickable with no
    // overlay.
    UpdateSceneOverlay(sceneStatusData ? sceneStatusData->GetSceneStatus(info->postID) : SceneStatus::Scan);
}

void MySceneModule::UpdateSceneOverlay(SceneStatus status) {
    status_ = status;
    const bool usable = status == SceneStatus::Available || status == SceneStatus::Scan;
    Show(processingOverlay, status == SceneStatus::Processing);
    Show(availableOverlay, status == SceneStatus::Available);
    Show(failedOverlay, status == SceneStatus::Failed);
    Show(uiEffectGrayscale, !usable);
    if (selectButton) selectButton->interactable = usable;
    // A recycled cell that showed a failed scan puts its failure parts away for any other state.
    Show(failedTag, status == SceneStatus::Failed);
    Show(failedDeleteButton, status == SceneStatus::Failed);
    // The pop-ups close for a failed scan too, so one opened for the previous record does not stay
    // up over the next.
    Show(failedDeletePopUp, false);
    Show(failedInfoPopUp, false);
}

void MySceneModule::DeleteScene() {
    if (Info()) OnDeleteSceneButtonPressed().Invoke(Info()->postID);
}

std::optional<std::chrono::system_clock::duration> MySceneModule::GetInterval() const {
    if (!Info()) return std::nullopt;
    const auto uploaded = ParseSceneDate(Info()->date);
    if (!uploaded) return std::nullopt;
    // Negative when the record's date lies ahead of the clock.
    return std::chrono::system_clock::now() - *uploaded;
}

void MySceneModule::OnUpdate() {
    if (status_ != SceneStatus::Processing || !processingBar) return;
    // The bar follows elapsed time, not real progress: with simulationTime 60, 15 seconds give
    // 0.25 and 90 seconds give 1.5. A date that does not parse leaves the bar where it was.
    if (const auto interval = GetInterval())
        processingBar->SetValue(std::chrono::duration<float>(*interval).count() / simulationTime);
}

}  // namespace quorrix
