#pragma once

#include <string>

#include "app/feeds/CellTemplate.h"
#include "app/feeds/ExploreSceneInfo.h"
#include "app/feeds/ExploreSceneModule.h"
#include "app/feeds/FiltersModule.h"
#include "app/feeds/InfiniteList.h"

namespace quorrix {

// The explore feed of public scans: pages 1, 2, 3 ... fetched one after another with the filter panel's
// values until a page comes back empty or a request fails.
class ExploreMobileList : public InfiniteList<ExploreSceneInfo> {
public:
    CellTemplate<ExploreSceneModule> scenePrefab;
    engine::Ref<FiltersModule> filters;
    float rect = 0.0f;  // the cell template's height, measured by Initialize
    std::string popularityFilter = "liked", timeFilter = "all";
    int favoritesFilter = 0, quorrixFilter = 0;

    // After a login: the list takes its cells from here and fetches its first page.
    void Initialize();
    void FetchDataAndReload() override;
    void ReloadScenes(bool reloadOnSuccess, std::function<void()> onSuccess) override;
    // The filter panel's apply button.
    void ReloadScenes(bool reloadOnSuccess) { ReloadScenes(reloadOnSuccess, {}); }
    void GetPage(int pageNum, std::function<void()> onSuccess) override;

    float GetCellViewSize(engine::VirtualScrollList& scroller, int dataIndex) override;
    engine::RectTransform& GetCellView(engine::VirtualScrollList& scroller, int dataIndex, int cellIndex) override;

protected:
    void OnCreate() override;
};

}  // namespace quorrix
