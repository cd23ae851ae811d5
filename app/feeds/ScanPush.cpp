/*
 * Turns a push's text fields into typed values on each call and caches nothing, so a field changed
 * later shows in the next answer; "scan_failed" gives SceneFailed.
 */
#include "app/feeds/ScanPush.h"

#include "engine/core/WholeNumber.h"

namespace quorrix {

ScanPush::Type ScanPush::GetType() const {
    if (type_v3 == "need_pay_upload") return Type::NeedPayUpload;
    if (type_v3 == "need_pay_download") return Type::NeedPayDownload;
    if (type_v3 == "scan_failed") return Type::SceneFailed;
    if (type_v3 == "preview_is_ready") return Type::PreviewIsReady;
    if (type_v3 == "upload_completed") return Type::UploadCompleted;
    return Type::Other;
}

std::optional<int> ScanPush::ScanId() const { return engine::ParseWholeNumber<int>(scan_id); }

}  // namespace quorrix
