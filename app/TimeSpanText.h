#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace quorrix {

// A duration as the service writes it, "hh:mm:ss", optionally preceded by days and a dot ("2.03:05:00").
engine::Result<long long> ParseTimeSpanSeconds(std::string_view text);

// The used part of an allowance, "{hours:00}:{minutes:00}" with the whole hours of `available` less
// `remaining` (2 days, 3 hours and 5 minutes show as "51:05").
engine::Result<std::string> UsedTimeText(std::string_view available, std::string_view remaining);

}  // namespace quorrix
