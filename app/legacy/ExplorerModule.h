#pragma once

#include <string>

#include "app/feeds/ExploreSceneInfo.h"
#include "app/feeds/FiltersModule.h"
#include "app/legacy/ContentListModule.h"

namespace quorrix {

// The older explore screen: the service's explore results under the filter panel's choices.
class ExplorerModule final : public ContentListModule<ExploreSceneInfo> {
public:
    engine::Ref<FiltersModule> filters;
    int quorrixFilter = 0, favoritesFilter = 0;
    std::string popularityFilter = "liked", timeFilter = "all";

    void UpdateFilters();

protected:
    void OnCreate() override;
    void OnEnable() override { UpdateFilters(); }
    void GetPage(int page) override;
    const PageKeys& Keys() const override { return explorerPageKeys; }
};

}  // namespace quorrix
