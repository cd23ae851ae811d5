#pragma once

#include "app/NotificationData.h"
#include "app/feeds/MySceneInfo.h"
#include "app/legacy/ContentListModule.h"

namespace quorrix {

// The older my-uploads screen: the user's own scans, with a placeholder cell at the top for the scan whose
// upload has just completed.
class MyUploadsModule final : public ContentListModule<MySceneInfo> {
public:
    // The placeholder of the last completed upload.
    engine::Ref<Cell> processingScan;

    // A placeholder cell with the push's title and preview, put first.
    void AddNewScan(const NotificationData& push);
    void SetScanAvailable(const NotificationData& push);
    void SetScanFailed(const NotificationData& push);

protected:
    void OnCreate() override;
    void GetPage(int page) override;
    const PageKeys& Keys() const override { return myUploadsPageKeys; }
};

}  // namespace quorrix
