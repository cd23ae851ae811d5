#pragma once

#include "app/NotificationType.h"
#include "engine/json/JsonRecord.h"

#include <map>
#include <optional>
#include <string>

namespace quorrix {

// One notification, from a push's data or from the inbox list; copied whole wherever it goes.
struct NotificationData {
    std::string nid;
    std::string msg_title;
    std::string body;
    std::string title;
    // "YYYY-MM-DD hh:mm:ss", UTC.
    std::string date;
    std::string type_v3;
    std::string quorrix_url;
    std::string scan_id;
    std::string preview_title;
    std::string preview_img;
    // Only the inbox list fills it.
    std::string preview_img_orig;

    // The push's data keys fill the fields of the same names; a missing key leaves its field empty.
    static NotificationData FromPushData(const std::map<std::string, std::string>& data);

    // Throws std::out_of_range for a type text outside the known ones (matched exactly).
    NotificationType Type() const;
    // The same lookup; nothing for an unknown text.
    std::optional<NotificationType> KnownType() const;
    // The scan id as a whole number; nothing when it is not one.
    std::optional<int> ScanId() const;
    std::string ToString() const;

    static constexpr auto JsonFields() {
        using Self = NotificationData;
        return std::make_tuple(engine::JsonField{"nid", &Self::nid}, engine::JsonField{"msg_title", &Self::msg_title},
                               engine::JsonField{"body", &Self::body}, engine::JsonField{"title", &Self::title},
                               engine::JsonField{"date", &Self::date}, engine::JsonField{"type_v3", &Self::type_v3},
                               engine::JsonField{"quorrix_url", &Self::quorrix_url},
                               engine::JsonField{"scan_id", &Self::scan_id},
                               engine::JsonField{"preview_title", &Self::preview_title},
                               engine::JsonField{"preview_img", &Self::preview_img},
                               engine::JsonField{"preview_img_orig", &Self::preview_img_orig});
    }
};

}  // namespace quorrix
