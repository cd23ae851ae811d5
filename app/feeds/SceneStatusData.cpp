/*
 * Sorts scan ids into processing, available and failed lists from feed records and pushes, and
 * answers which state a scan is in. Updates write to a main list and its unseen twin; a status
 * lookup then takes the id out of the twin alone. Operations that may touch the available lists
 * run inside Watched, which raises the change event, while OnVisualizerLoaded raises it itself.
 */
#include "app/feeds/SceneStatusData.h"

#include <algorithm>
#include <string>

#include "app/feeds/ScenesMobileList.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {
namespace {

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void Add(std::vector<int>& ids, int id) {
    // Keeps an id at most once in a list, so a repeated record or push does not change the size
    // that Watched compares.
    if (!Contains(ids, id)) ids.push_back(id);
}

bool Remove(std::vector<int>& ids, int id) { return std::erase(ids, id) > 0; }

void RemoveFromAll(SceneStatusData& data, int id) {
    for (std::vector<int>* ids : {&data.ProcessingScenesIDs, &data.tempProcessingScenesIDs, &data.FailedScenesIDs,
                                  &data.tempFailedScenesIDs, &data.AvailableScenesIDs, &data.tempAvailableScenesIDs})
        Remove(*ids, id);
}

}  // namespace

SceneStatusData::SceneStatusData(VisualizerController& hub) {
    hub.OnLoadedVisualizer.Subscribe(*this, [this](VisualizerSetup, const VisualizerController::Scan& scan) {
        if (scan) OnVisualizerLoaded(scan->Id());
    });
}

// Comparing sizes is enough because each change handles one id: moving id 7 from processing to
// available grows the available list from 2 to 3, while removing it and adding it again leaves the
// size as it was and raises nothing.
template <class F>
void SceneStatusData::Watched(F&& change) {
    const std::size_t available = AvailableScenesIDs.size(), unseen = tempAvailableScenesIDs.size();
    change();
    if (available != AvailableScenesIDs.size() || unseen != tempAvailableScenesIDs.size())
        OnAvailableSceneStatusChanged.Invoke();
}

void SceneStatusData::UpdateScenesIDs(const MySceneInfo& record) {
    const int id = record.Id();
    Watched([&] {
        if (record.status == "processing") {
            RemoveFromAll(*this, id);
            Add(ProcessingScenesIDs, id);
            Add(tempProcessingScenesIDs, id);
        } else if (record.status == "completed") {
            // A completed scan counts as new only if it was known here as processing; otherwise
            // each page load would list old scans, and those already opened, as available again.
            // The return leaves the lambda only, so Watched still compares.
            if (!Contains(ProcessingScenesIDs, id) && !Contains(tempProcessingScenesIDs, id)) return;
            RemoveFromAll(*this, id);
            Add(AvailableScenesIDs, id);
            Add(tempAvailableScenesIDs, id);
        } else if (record.status == "failed" || record.status == "need_pay_upload") {
            RemoveFromAll(*this, id);
            Add(FailedScenesIDs, id);
            Add(tempFailedScenesIDs, id);
        }
    });
}

void SceneStatusData::UpdateScenesIDs(const NotificationData& push) {
    const std::optional<NotificationType> type = push.KnownType();
    if (!type) return;
    const std::optional<int> id = push.ScanId();
    if (!id) {
        engine::Log::Warning("Scan status push without a scan id: " + push.scan_id);
        return;
    }
    Watched([&] {
        // Unlike a feed record, a push does not clear the id from every list, so an id can stand
        // in two main lists at once.
        switch (*type) {
            case NotificationType::NeedPayUpload:
            case NotificationType::NeedPayDownload:
            case NotificationType::SceneFailed:
                Remove(ProcessingScenesIDs, *id);
                Remove(tempProcessingScenesIDs, *id);
                Add(FailedScenesIDs, *id);
                Add(tempFailedScenesIDs, *id);
                break;
            case NotificationType::PreviewIsReady:
                Remove(ProcessingScenesIDs, *id);
                Remove(tempProcessingScenesIDs, *id);
                Add(AvailableScenesIDs, *id);
                Add(tempAvailableScenesIDs, *id);
                break;
            case NotificationType::UploadCompleted:
                Add(ProcessingScenesIDs, *id);
                Add(tempProcessingScenesIDs, *id);
                break;
            default:
                break;
        }
    });
}

void SceneStatusData::RemoveFromAllLists(int id) {
    Watched([&] { RemoveFromAll(*this, id); });
}

SceneStatus SceneStatusData::GetSceneStatus(int id) {
    SceneStatus status = SceneStatus::Scan;
    Watched([&] {
        // The order settles ids found in several lists: a failed scan 7 whose upload then
        // completes is in both failed and processing, and shows as Processing. Only the twin of
        // the matched list is cleared, and an id in no list stays Scan.
        if (Contains(ProcessingScenesIDs, id)) {
            Remove(tempProcessingScenesIDs, id);
            status = SceneStatus::Processing;
        } else if (Contains(AvailableScenesIDs, id)) {
            Remove(tempAvailableScenesIDs, id);
            status = SceneStatus::Available;
        } else if (Contains(FailedScenesIDs, id)) {
            Remove(tempFailedScenesIDs, id);
            status = SceneStatus::Failed;
        }
    });
    return status;
}

bool SceneStatusData::HasDependencies() const {
    return !tempProcessingScenesIDs.empty() || !tempAvailableScenesIDs.empty() || !tempFailedScenesIDs.empty();
}

void SceneStatusData::UpdateProcessingSceneVideoLenght(int id, float length) {
    // The first length stored for an id stays; a later call with another length changes nothing.
    processingSceneVideoLenght.try_emplace(id, length);
}

void SceneStatusData::DebugLists() const {
    std::string text;
    for (const std::vector<int>* ids : {&ProcessingScenesIDs, &AvailableScenesIDs, &FailedScenesIDs,
                                        &tempProcessingScenesIDs, &tempAvailableScenesIDs, &tempFailedScenesIDs})
        for (int id : *ids) text += std::to_string(id) + "\n";
    engine::Log::Info(text);
}

void SceneStatusData::OnVisualizerLoaded(int scanId) {
    // A second load of the same scan finds nothing to remove, so neither the event nor a reload
    // follows.
    if (!Remove(AvailableScenesIDs, scanId)) return;
    OnAvailableSceneStatusChanged.Invoke();
    if (auto* feed = engine::FindObjectOfType<ScenesMobileList>()) feed->ReloadScenes(true, {});
}

}  // namespace quorrix
