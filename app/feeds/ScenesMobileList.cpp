/*
 * Fetches the user's scans page by page, sorts them by id and feeds both the scrolling list and
 * the shared status data. Opening the page runs FetchDataAndReload, which fetches page 1, compares
 * it with the known states and reloads only on a difference; a push changes one listed record in
 * place or starts a reload. A reload runs ReloadScenes and then GetPage, whose callback sorts and
 * updates the states before the caller's own callback redraws the list.
 */
#include "app/feeds/ScenesMobileList.h"

#include <algorithm>
#include <set>

#include "app/NavigationController.h"
#include "overlays/ModalCanvas.h"

namespace quorrix {
namespace {

std::set<int> AsSet(const std::vector<int>& ids) { return {ids.begin(), ids.end()}; }

}  // namespace

void ScenesMobileList::OnCreate() {
    InfiniteList::OnCreate();
    MySceneModule::OnDeleteSceneButtonPressed().Subscribe(*this, [this](int id) { DeleteScene(id); });
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        if (page == MenuScreens::Scenes) FetchDataAndReload();
    });
}

void ScenesMobileList::Initialize() {
    // The height is stored before the delegate is set, because GetCellViewSize answers with it.
    rect = scenePrefab.height;
    if (scroller) scroller->SetDelegate(this);
    ReloadScenes(false, {});
}

void ScenesMobileList::ReloadScenes(bool reloadOnSuccess, std::function<void()> onSuccess) {
    SetShown(loading, true);
    // When the reload is deferred, the current records stay and the loading sign turned on above
    // is left on.
    if (DeferReload(reloadOnSuccess, onSuccess)) return;
    lastPageLoaded = 0;
    ClearList();
    GetPage(1, [this, reloadOnSuccess, onSuccess = std::move(onSuccess)] {
        engine::Log::Info(std::string("Scenes reloaded, reload on success: ") + (reloadOnSuccess ? "true" : "false"));
        // Without reloadOnSuccess the page is still fetched and sorted, but this callback does not
        // redraw the scroller.
        if (reloadOnSuccess) ReloadList();
        SetShown(loading, false);
        if (onSuccess) onSuccess();
    });
}

void ScenesMobileList::GetPage(int pageNum, std::function<void()> onSuccess) {
    RequestPage(
        pageNum,
        [this](int page, QuorrixAPIRouter::FailureCallback onFailure, QuorrixAPIRouter::SuccessCallback onPage) {
            router->SendMyScenesRequest(page, std::move(onFailure), std::move(onPage));
        },
        [this, onSuccess = std::move(onSuccess)] {
            // Sorts all loaded records, not just the new page, and does so before onSuccess, so
            // that a redraw there sees the final order.
            SortNewestFirst();
            UpdateScenesStatusData();
            if (onSuccess) onSuccess();
        });
}

void ScenesMobileList::SortNewestFirst() {
    std::stable_sort(_data.begin(), _data.end(), [](const Record& a, const Record& b) { return a->Id() > b->Id(); });
}

void ScenesMobileList::UpdateScenesStatusData() {
    if (!sceneStatusData) return;
    for (const Record& record : _data) sceneStatusData->UpdateScenesIDs(*record);
}

void ScenesMobileList::FetchDataAndReload() {
    if (!router) return;
    engine::Ref<ScenesMobileList> self = this;
    router->SendMyScenesRequest(
        1,
        [self](const ErrorResponse& error) {
            if (self) self->OnRequestFailure(error);
        },
        [self](const engine::WebRequest& response) {
            if (!self) return;
            const ScenePageRaw<MySceneInfo> page = ScenePageRaw<MySceneInfo>::Parse(response.Text());
            if (!page.Data()) {
                engine::Log::Error("Page Data Null on Successful Request");
                return;
            }
            // An empty first page leaves the list as it stands.
            if (page.Data()->empty()) return;
            // A fresh object knows no processing ids, so it ignores completed records and gathers
            // just the processing and failed ids for the comparison.
            SceneStatusData fresh;
            for (const MySceneInfo& record : *page.Data()) fresh.UpdateScenesIDs(record);
            const SceneStatusData* known = self->sceneStatusData.get();
            // As sets, the ids compare without regard to order: {5, 3} equals {3, 5}. A reload
            // also follows when there is no status data or the counts differ, such as 40 loaded
            // records against a page of 20.
            const bool current = known && AsSet(fresh.ProcessingScenesIDs) == AsSet(known->ProcessingScenesIDs) &&
                                 AsSet(fresh.FailedScenesIDs) == AsSet(known->FailedScenesIDs) &&
                                 self->_data.size() == page.Data()->size();
            if (!current) self->ReloadScenes(true, {});
        });
}

void ScenesMobileList::DeleteScene(int id) {
    const Record record = GetSceneInfo(id);
    // GetSceneInfo returns a new empty record for an unknown id, so the search by pointer tells
    // whether the list really holds it.
    if (std::find(_data.begin(), _data.end(), record) == _data.end() || !router) return;
    ModalCanvas::Instance().ShowLoading();
    engine::Ref<ScenesMobileList> self = this;
    router->SendDeleteScanRequest(
        id,
        [](const ErrorResponse&) {
            ModalCanvas::Instance().HideLoading();
        },
        [self, record](const engine::WebRequest&) {
            // The loading overlay closes before self is tested, so that it goes away even when the
            // list is gone.
            ModalCanvas::Instance().HideLoading();
            if (!self) return;
            std::erase(self->_data, record);
            self->ReloadList();
        });
}

ScenesMobileList::Record ScenesMobileList::GetSceneInfo(int id) const {
    for (const Record& record : _data)
        if (record->Id() == id) return record;
    return std::make_shared<MySceneInfo>();
}

void ScenesMobileList::UpdateList(const NotificationData& push) {
    engine::Log::Warning("SceneList notification: " + push.type_v3);
    const std::optional<NotificationType> type = push.KnownType();
    if (!type) return;
    switch (*type) {
        case NotificationType::PreviewIsReady:
        case NotificationType::SceneFailed:
        case NotificationType::NeedPayDownload:
            // A scan that the list does not hold cannot be changed in place, so the list is loaded
            // again.
            if (!UpdateSceneData(push)) RefreshFromPush();
            break;
        case NotificationType::UploadCompleted:
            RefreshFromPush();
            break;
        default:
            break;
    }
}

void ScenesMobileList::RefreshFromPush() {
    engine::Log::Warning("SceneList notification: refresh scroll");
    ReloadScenes(true, {});
}

bool ScenesMobileList::UpdateSceneData(const NotificationData& push) {
    engine::Log::Warning("Trying to UpdateSceneData");
    const std::optional<int> id = push.ScanId();
    const Record record = id ? GetSceneInfo(*id) : nullptr;
    // Without an id the record is null, and an unlisted id gives a record outside _data; both end
    // here, and the false makes UpdateList reload.
    if (!id || std::find(_data.begin(), _data.end(), record) == _data.end()) {
        engine::Log::Warning("Did not updated - UpdateSceneData");
        return false;
    }
    record->quorrix_url = push.quorrix_url;
    record->preview_img = push.preview_img;
    ReloadList();
    engine::Log::Warning("Updated - UpdateSceneData");
    return true;
}

float ScenesMobileList::GetCellViewSize(engine::VirtualScrollList&, int) { return rect; }

engine::RectTransform& ScenesMobileList::GetCellView(engine::VirtualScrollList& list, int dataIndex, int) {
    engine::RectTransform& view = list.GetRecycledCell("MySceneCell", [this](engine::Transform& content) -> engine::RectTransform& {
        return *scenePrefab.make(content).sceneObject().GetComponent<engine::RectTransform>();
    });
    view.sceneObject().SetName("Scene " + std::to_string(dataIndex));
    auto* cell = view.sceneObject().GetComponent<MySceneModule>();
    cell->SetInfo(_data[static_cast<std::size_t>(dataIndex)], -1);
    if (cell->selectButton) {
        // A recycled cell still carries the handler of its earlier use; without Clear, one click
        // would raise onItemClicked twice.
        cell->selectButton->onClick.Clear();
        engine::SceneObject* object = &view.sceneObject();
        cell->selectButton->onClick.Subscribe(*this, [this, object] { onItemClicked.Invoke(*object); });
    }
    return view;
}

}  // namespace quorrix
