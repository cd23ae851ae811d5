/*
 * Fills a paged list with the user's own scenes and listens for push notifications beside it. A
 * completed upload puts one extra cell into the pool by hand, with a record built from the push
 * instead of a loaded page. processingScan remembers that cell, and the test installed in OnCreate
 * lets the fill recognise it and leave its contents alone.
 */
#include "app/legacy/MyUploadsModule.h"

#include <optional>

#include "app/NavigationController.h"
#include "app/notifications/FirebaseNotifications.h"

namespace quorrix {

void MyUploadsModule::OnCreate() {
    ContentListModule::OnCreate();
    // The walk over the pool leaves the placeholder where it is, at the top.
    contentManager()->isPlaceholder = [this](Cell& cell) { return processingScan.get() == &cell; };
    FirebaseNotifications::OnNotificationRecieved.Subscribe(*this, [this](const NotificationData& push) {
        const std::optional<NotificationType> type = push.KnownType();
        // A push of unknown type carries no value here and must be dropped before the dereference
        // below.
        if (!type) return;
        switch (*type) {
            case NotificationType::SceneFailed: SetScanFailed(push); break;
            case NotificationType::PreviewIsReady: SetScanAvailable(push); break;
            case NotificationType::UploadCompleted: AddNewScan(push); break;
            default: break;
        }
    });
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        if (page == MenuScreens::Scenes) GetResults();
    });
}

void MyUploadsModule::GetPage(int page) {
    if (router) router->SendMyScenesRequest(page, PageFailed(), PageArrived(page));
}

void MyUploadsModule::AddNewScan(const NotificationData& push) {
    if (!gridParts.content || !gridParts.scanPrefab.make) return;
    Cell& cell = gridParts.scanPrefab.make(gridParts.content->transform());
    cell.sceneObject().transform().SetSiblingIndex(0);
    auto record = std::make_shared<MySceneInfo>();
    record->title = push.title;
    record->views = "-";
    record->likes = "-";
    record->preview_img = push.preview_img;
    cell.SetInfo(record, -1);
    // The fill knows the placeholder by this address alone. A later upload moves the mark to its
    // own cell, and the earlier one is then filled like the rest.
    processingScan = &cell;
    engine::Log::Warning("AddNewProcessingScan()");
}

void MyUploadsModule::SetScanAvailable(const NotificationData&) { engine::Log::Warning("SetScanAvailable()"); }

void MyUploadsModule::SetScanFailed(const NotificationData&) { engine::Log::Warning("SetScanFailed()"); }

}  // namespace quorrix
