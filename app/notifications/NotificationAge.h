#pragma once

#include "engine/core/Result.h"

#include <chrono>
#include <string>

namespace quorrix {

// The age of a notification dated "YYYY-MM-DD hh:mm:ss" (UTC) at `now`, as the inbox shows it: " {n}w" from 7
// days on (the days divided by 7, rounded up), " {n}d", " {n}h", else " {n}m" (negative for a date ahead).
// Fails on a date not in that form.
engine::Result<std::string> NotificationAgeText(const std::string& date, std::chrono::system_clock::time_point now);

}  // namespace quorrix
