/*
 * Puts one user's id, name and e-mail on one line.
 */
#include "api/UserInfo.h"

namespace quorrix {

std::string UserInfo::ToString() const {
    return "User[ID:" + std::to_string(user_id) + "]: " + user_display_name + " (" + user_email + ")";
}

}  // namespace quorrix
