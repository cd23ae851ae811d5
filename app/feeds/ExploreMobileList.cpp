/*
 * Loads the feed as a chain: ReloadScenes fixes the filters, empties the list and asks for page 1,
 * and a page that brings records asks for the next without waiting for a scroll. The scroll list
 * calls back into this class, its delegate, for the cell height and for views filled from _data.
 * Initialize comes first, as it sets both the height and the delegate.
 */
#include "app/feeds/ExploreMobileList.h"

#include "app/NavigationController.h"

namespace quorrix {

void ExploreMobileList::OnCreate() {
    InfiniteList::OnCreate();
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        if (page == MenuScreens::Explore) FetchDataAndReload();
    });
}

void ExploreMobileList::Initialize() {
    rect = scenePrefab.height;
    if (scroller) scroller->SetDelegate(this);
    ReloadScenes(false, {});
}

void ExploreMobileList::FetchDataAndReload() { engine::Log::Warning(" Fetch data on app gain focus not implemented yet"); }

void ExploreMobileList::ReloadScenes(bool reloadOnSuccess, std::function<void()> onSuccess) {
    SetShown(loading, true);
    // When DeferReload takes the call, the indicator is already on, but the filters are not read
    // and no page is requested here.
    if (DeferReload(reloadOnSuccess, onSuccess)) return;
    // Copied here rather than read for each page, so a change in the panel cannot mix two filters
    // in one list.
    if (filters) {
        quorrixFilter = filters->Quorrix() ? 1 : 0;
        favoritesFilter = filters->Favorites() ? 1 : 0;
        popularityFilter = filters->GetPopularityFilter();
        timeFilter = filters->GetTimeFilter();
    }
    ClearList();
    lastPageLoaded = 0;
    GetPage(1, [this, reloadOnSuccess, onSuccess = std::move(onSuccess)] {
        if (onSuccess) onSuccess();
        if (reloadOnSuccess) ReloadList();
    });
}

void ExploreMobileList::GetPage(int pageNum, std::function<void()> onSuccess) {
    RequestPage(
        pageNum,
        [this](int page, QuorrixAPIRouter::FailureCallback onFailure, QuorrixAPIRouter::SuccessCallback onPage) {
            router->SendExploreRequest(page, quorrixFilter, favoritesFilter, popularityFilter, timeFilter,
                                       std::move(onFailure), std::move(onPage));
        },
        [this, onSuccess = std::move(onSuccess)] {
            // The records of each page reach the list at once, the view staying where it is.
            if (scroller) scroller->ReloadSizes();
            // The follow-up gets no callback, so the caller's runs once, for the page it asked
            // for. The call is virtual: DesktopList's override also refreshes the shown rows after
            // each follow-up page.
            if (lastPageCount_ > 0) GetPage(lastPageLoaded + 1, {});
            if (onSuccess) onSuccess();
        });
}

float ExploreMobileList::GetCellViewSize(engine::VirtualScrollList&, int) { return rect; }

engine::RectTransform& ExploreMobileList::GetCellView(engine::VirtualScrollList& list, int dataIndex, int) {
    engine::RectTransform& view = list.GetRecycledCell("ExploreCell", [this](engine::Transform& content) -> engine::RectTransform& {
        return *scenePrefab.make(content).sceneObject().GetComponent<engine::RectTransform>();
    });
    view.sceneObject().SetName("Scene " + std::to_string(dataIndex));
    auto* cell = view.sceneObject().GetComponent<ExploreSceneModule>();
    cell->SetInfo(_data[static_cast<std::size_t>(dataIndex)], -1);
    if (auto* button = view.sceneObject().GetComponent<engine::Button>()) {
        // A recycled view still carries the handler of its last use; without clearing, one click
        // would invoke onItemClicked more than once.
        button->onClick.Clear();
        engine::SceneObject* object = &view.sceneObject();
        button->onClick.Subscribe(*this, [this, object] { onItemClicked.Invoke(*object); });
    }
    return view;
}

}  // namespace quorrix
