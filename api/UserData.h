/*
 * Holds the account record as plain fields and pairs each with its JSON key, so that the record
 * can be read from JSON through member pointers. The accessors hand out the fields without copying
 * the strings or the list. The router keeps one such record beside the login session, and
 * replacing it there ends the use of references taken from the old one.
 */
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonRecord.h"
#include <nlohmann/json.hpp>

namespace quorrix {

// The account record of the profile page. The social-network token pair the service also sends is not
// kept: nothing uses it.
struct UserData {
    // Not the token of authorised requests: the router takes that one from the UserInfo of the
    // session.
    std::string token;
    std::string fullname;
    std::string user_plan_name;
    std::string active_period;
    std::string remaining_upload;
    std::string available_upload;
    // The zero matters, since an int without an initialiser would hold an indeterminate value in a
    // default-made record.
    int uploads_percent = 0;
    std::string remaining_download;
    std::string available_download;
    int downloads_percent = 0;
    // Kept as raw JSON values, so the entries may have any shape, and a reader must check their
    // type before use.
    std::vector<nlohmann::json> addons;

    const std::string& Token() const { return token; }
    const std::string& Fullname() const { return fullname; }
    const std::string& UserPlanName() const { return user_plan_name; }
    const std::string& ActivePeriod() const { return active_period; }
    const std::string& RemainingUpload() const { return remaining_upload; }
    const std::string& AvailableUpload() const { return available_upload; }
    int UploadsPercent() const { return uploads_percent; }
    const std::string& RemainingDownload() const { return remaining_download; }
    const std::string& AvailableDownload() const { return available_download; }
    int DownloadsPercent() const { return downloads_percent; }
    const std::vector<nlohmann::json>& Addons() const { return addons; }

    std::string ToString() const;

    // A new field needs an entry here as well as its declaration; without one it has no tie to a
    // JSON key.
    static constexpr auto JsonFields() {
        using R = UserData;
        return std::make_tuple(
            engine::JsonField{"token", &R::token}, engine::JsonField{"fullname", &R::fullname},
            engine::JsonField{"user_plan_name", &R::user_plan_name},
            engine::JsonField{"active_period", &R::active_period},
            engine::JsonField{"remaining_upload", &R::remaining_upload},
            engine::JsonField{"available_upload", &R::available_upload},
            engine::JsonField{"uploads_percent", &R::uploads_percent},
            engine::JsonField{"remaining_download", &R::remaining_download},
            engine::JsonField{"available_download", &R::available_download},
            engine::JsonField{"downloads_percent", &R::downloads_percent}, engine::JsonField{"addons", &R::addons});
    }
};

}  // namespace quorrix
