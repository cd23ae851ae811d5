/*
 * Turns a push message's key-value pairs into a record, and the record's texts into typed values.
 * FromPushData and ToString both walk JsonFields, so a text field listed there joins both without
 * a change here. Type and KnownType share one search of typeTexts and differ on an unknown text:
 * the first throws, the second returns none.
 */
#include "app/NotificationData.h"

#include "engine/core/WholeNumber.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace quorrix {
namespace {

// Go by the pairs, not by likeness of names: "scan_failed" is SceneFailed. The size must match the
// entries, as a slot left over would hold a null text.
constexpr std::array<std::pair<const char*, NotificationType>, 10> typeTexts = {{
    {"need_pay_upload", NotificationType::NeedPayUpload},
    {"need_pay_download", NotificationType::NeedPayDownload},
    {"update_app", NotificationType::UpdateApp},
    {"scan_failed", NotificationType::SceneFailed},
    {"preview_is_ready", NotificationType::PreviewIsReady},
    {"success_shared_tw", NotificationType::SuccessSharedTwitter},
    {"error_shared_tw", NotificationType::ErrorSharedTwitter},
    {"limited_result", NotificationType::LimitedResult},
    {"upload_completed", NotificationType::UploadCompleted},
    {"post_updates", NotificationType::PostUpdates},
}};

}  // namespace

// Keys missing from the data leave their members at the defaults, and keys outside JsonFields are
// ignored.
NotificationData NotificationData::FromPushData(const std::map<std::string, std::string>& data) {
    NotificationData record;
    // preview_img_orig is no push key.
    std::apply(
        [&](const auto&... field) {
            ((std::string_view(field.key) != "preview_img_orig" && data.contains(field.key)
                  ? void(record.*(field.member) = data.at(field.key))
                  : void()),
             ...);
        },
        JsonFields());
    return record;
}

NotificationType NotificationData::Type() const {
    if (const std::optional<NotificationType> type = KnownType()) return *type;
    throw std::out_of_range("unknown notification type '" + type_v3 + "'");
}

std::optional<NotificationType> NotificationData::KnownType() const {
    for (const auto& [text, type] : typeTexts)
        if (type_v3 == text) return type;
    return std::nullopt;
}

std::optional<int> NotificationData::ScanId() const { return engine::ParseWholeNumber<int>(scan_id); }

std::string NotificationData::ToString() const {
    std::string text;
    // Fields a = 1 and b = 2 give "a: 1 \n b: 2 \n " before the last blank is cut.
    std::apply([&](const auto&... field) { ((text += std::string(field.key) + ": " + this->*(field.member) + " \n "), ...); },
               JsonFields());
    // Each line ends in a blank and a line break; the blank that would begin a next line is not there.
    text.pop_back();
    return text;
}

}  // namespace quorrix
