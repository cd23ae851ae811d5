/*
 * Reads durations strictly into seconds and subtracts two of them for display.
 * ParseTimeSpanSeconds cuts off the days at the first dot, splits the rest at colons and checks
 * the range of each part; UsedTimeText passes on the first failure and otherwise formats the
 * difference.
 */
#include "app/TimeSpanText.h"

#include "engine/core/WholeNumber.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace quorrix {
namespace {

// Empty parts are kept: "03::00" gives three parts, the middle one empty.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<long long> Number(std::string_view text, long long limit) {
    const std::optional<long long> value = engine::ParseWholeNumber<long long>(text);
    if (!value || *value < 0 || *value > limit) return std::nullopt;
    return value;
}

// The sign stands outside the padding: 5 becomes "05", -5 becomes "-05", and 123 stays "123".
std::string TwoDigits(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 0 ? "-%02lld" : "%02lld", std::llabs(value));
    return text;
}

}  // namespace

engine::Result<long long> ParseTimeSpanSeconds(std::string_view text) {
    const auto invalid = [&] { return engine::Fail("'" + std::string(text) + "' is not a time span"); };
    std::string_view clock = text;
    long long days = 0;
    if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
        // Only days may stand before a dot, so "03:05:00.5" is refused. The limit keeps the total
        // below 10^12 seconds, far inside the range of long long.
        const std::optional<long long> d = Number(text.substr(0, dot), 10675199);
        if (!d) return invalid();
        days = *d;
        clock = text.substr(dot + 1);
    }
    const std::vector<std::string_view> parts = Split(clock, ':');
    if (parts.size() != 3) return invalid();
    const std::optional<long long> hours = Number(parts[0], 23), minutes = Number(parts[1], 59),
                                   seconds = Number(parts[2], 59);
    if (!hours || !minutes || !seconds) return invalid();
    // "2.03:05:00" gives 2 * 24 + 3 = 51 hours, then 3065 minutes, then 183900 seconds.
    return ((days * 24 + *hours) * 60 + *minutes) * 60 + *seconds;
}

engine::Result<std::string> UsedTimeText(std::string_view available, std::string_view remaining) {
    const engine::Result<long long> total = ParseTimeSpanSeconds(available);
    if (!total) return engine::Fail(total.error());
    const engine::Result<long long> left = ParseTimeSpanSeconds(remaining);
    if (!left) return engine::Fail(left.error());
    const long long used = *total - *left;
    // Leftover seconds are dropped: 183959 used seconds still show as "51:05".
    return TwoDigits(used / 3600) + ":" + TwoDigits(used / 60 % 60);
}

}  // namespace quorrix
