#pragma once

#include <map>
#include <vector>

#include "app/feeds/MySceneInfo.h"
#include "app/feeds/SceneStatus.h"
#include "app/NotificationData.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace quorrix {

class VisualizerController;

// The processing state of the user's scans, shared by the my-scenes feed, its cells and the push client:
// three sets of scan ids, each with an unseen twin that the first status lookup of an id clears. Memory only.
class SceneStatusData : public engine::Object {
public:
    // Raised when an operation changed the available set or its unseen twin.
    engine::Event<> OnAvailableSceneStatusChanged;

    std::vector<int> ProcessingScenesIDs, AvailableScenesIDs, FailedScenesIDs;
    std::map<int, float> processingSceneVideoLenght;
    std::vector<int> tempProcessingScenesIDs, tempAvailableScenesIDs, tempFailedScenesIDs;

    SceneStatusData() = default;
    // Follows `hub`: a scan opened in a visualizer is no longer new, and the my-scenes feed reloads.
    explicit SceneStatusData(VisualizerController& hub);

    void UpdateScenesIDs(const MySceneInfo& record);
    // Does nothing when the push's scan id is not a whole number.
    void UpdateScenesIDs(const NotificationData& push);
    void RemoveFromAllLists(int id);
    SceneStatus GetSceneStatus(int id);
    bool HasDependencies() const;
    void UpdateProcessingSceneVideoLenght(int id, float length);
    void DebugLists() const;

private:
    // Raises the change notice when the available sets changed while `change` ran.
    template <class F>
    void Watched(F&& change);
    void OnVisualizerLoaded(int scanId);
};

}  // namespace quorrix
