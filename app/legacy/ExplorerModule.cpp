/*
 * Copies the filter panel's choices into fields and sends those copies with each page request, so
 * a changed choice counts only after UpdateFilters has run again.
 */
#include "app/legacy/ExplorerModule.h"

#include "app/NavigationController.h"

namespace quorrix {

void ExplorerModule::OnCreate() {
    ContentListModule::OnCreate();
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        if (page == MenuScreens::Explore) GetResults();
    });
}

void ExplorerModule::UpdateFilters() {
    // Without a panel the fields keep what they held, at first 0, 0, "liked" and "all".
    if (!filters) return;
    quorrixFilter = filters->Quorrix() ? 1 : 0;
    favoritesFilter = filters->Favorites() ? 1 : 0;
    popularityFilter = filters->GetPopularityFilter();
    timeFilter = filters->GetTimeFilter();
}

void ExplorerModule::GetPage(int page) {
    if (!router) return;
    router->SendExploreRequest(page, quorrixFilter, favoritesFilter, popularityFilter, timeFilter, PageFailed(),
                               PageArrived(page));
}

}  // namespace quorrix
