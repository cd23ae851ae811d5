#pragma once

#include "app/feeds/CellTemplate.h"
#include "app/feeds/InfiniteList.h"
#include "app/feeds/MySceneInfo.h"
#include "app/feeds/MySceneModule.h"
#include "app/feeds/SceneStatusData.h"
#include "viewer/visualizer/MyScenesFeed.h"

namespace quorrix {

// The user's own scans, newest first, with their processing states: refetched when its page opens, reloaded
// when the states differ or a push says so, and a failed scan deleted from its cell.
class ScenesMobileList : public InfiniteList<MySceneInfo>, public MyScenesFeed {
public:
    engine::Ref<SceneStatusData> sceneStatusData;
    CellTemplate<MySceneModule> scenePrefab;
    float rect = 0.0f;

    void Initialize();
    void FetchDataAndReload() override;
    void ReloadScenes(bool reloadOnSuccess, std::function<void()> onSuccess) override;
    void GetPage(int pageNum, std::function<void()> onSuccess) override;

    void DeleteScene(int id);
    // The record with that id, or a new empty one that the list does not hold.
    Record GetSceneInfo(int id) const;
    // Every push message that reaches the app comes here.
    void UpdateList(const NotificationData& push);
    // Takes the push's link and preview into the listed scan; false when the list does not hold it.
    bool UpdateSceneData(const NotificationData& push);
    void UpdateScenesStatusData();

    float GetCellViewSize(engine::VirtualScrollList& scroller, int dataIndex) override;
    engine::RectTransform& GetCellView(engine::VirtualScrollList& scroller, int dataIndex, int cellIndex) override;

protected:
    void OnCreate() override;

private:
    void SortNewestFirst();
    void RefreshFromPush();
};

}  // namespace quorrix
