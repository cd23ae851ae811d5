/*
 * Joins the user's name, plan and active period into one line.
 */
#include "api/UserData.h"

namespace quorrix {

std::string UserData::ToString() const {
    return "User[ID:" + fullname + "]: " + user_plan_name + " (" + active_period + ")";
}

}  // namespace quorrix
