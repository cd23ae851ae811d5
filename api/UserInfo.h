/*
 * Ties a user record's members to their JSON keys in JsonFields, the list by which
 * engine::FromJson reads the service's answer; the text getters hand out references, which last
 * only as long as the record.
 */
#pragma once

#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// The answer of login and registration, kept as the session. ToString shows the e-mail: never log it.
struct UserInfo {
    std::string token;
    std::string user_email;
    std::string user_nicename;
    std::string user_display_name;
    int user_id = 0;

    const std::string& Token() const { return token; }
    const std::string& Email() const { return user_email; }
    const std::string& NiceName() const { return user_nicename; }
    const std::string& DisplayName() const { return user_display_name; }
    int Id() const { return user_id; }

    std::string ToString() const;

    // JSON code reaches a member only through this list, so a new one needs a pair here.
    static constexpr auto JsonFields() {
        using R = UserInfo;
        return std::make_tuple(engine::JsonField{"token", &R::token}, engine::JsonField{"user_email", &R::user_email},
                               engine::JsonField{"user_nicename", &R::user_nicename},
                               engine::JsonField{"user_display_name", &R::user_display_name},
                               engine::JsonField{"user_id", &R::user_id});
    }
};

}  // namespace quorrix
