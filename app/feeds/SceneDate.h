#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace quorrix {

// A feed date such as "3 Feb 2020 12:05 am" (day, English three-letter month, year, h:mm on the 12-hour
// clock, am or pm), read as UTC; nothing when the text has another form.
std::optional<std::chrono::system_clock::time_point> ParseSceneDate(std::string_view text);

}  // namespace quorrix
