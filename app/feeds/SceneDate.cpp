/*
 * Splits a date text on white space, checks the parts and joins them into a UTC time point. A
 * check that fails gives nothing rather than a guessed date, and the calendar check comes last,
 * once day, month and year are joined.
 */
#include "app/feeds/SceneDate.h"

#include <array>
#include <sstream>
#include <string>

#include "engine/core/WholeNumber.h"

namespace quorrix {

std::optional<std::chrono::system_clock::time_point> ParseSceneDate(std::string_view text) {
    std::istringstream parts{std::string(text)};
    std::string day, monthName, year, time, half, extra;
    // The sixth read must fail: a text with another word after am or pm is refused.
    if (!(parts >> day >> monthName >> year >> time >> half) || (parts >> extra)) return std::nullopt;

    constexpr std::array<std::string_view, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Zero means that no name matched; "Feb" gives 2, while "feb" stays 0.
    unsigned month = 0;
    for (unsigned i = 0; i < months.size(); ++i)
        if (monthName == months[i]) month = i + 1;
    const std::size_t colon = time.find(':');
    if (month == 0 || colon == std::string::npos || (half != "am" && half != "pm")) return std::nullopt;

    const auto dayNumber = engine::ParseWholeNumber<unsigned>(day);
    const auto yearNumber = engine::ParseWholeNumber<int>(year);
    auto hour = engine::ParseWholeNumber<int>(std::string_view(time).substr(0, colon));
    const auto minute = engine::ParseWholeNumber<int>(std::string_view(time).substr(colon + 1));
    if (!dayNumber || !yearNumber || !hour || !minute || *hour < 1 || *hour > 12 || *minute > 59) return std::nullopt;
    // The clock's nanoseconds span about 1678 to 2262; no scan is dated outside these years.
    if (*yearNumber < 1970 || *yearNumber > 2200) return std::nullopt;
    // 12:05 am becomes 0:05 and 12:05 pm stays 12:05, while 3:05 pm becomes 15:05.
    if (half == "am" && *hour == 12) *hour = 0;
    if (half == "pm" && *hour != 12) *hour += 12;

    const std::chrono::year_month_day date{std::chrono::year{*yearNumber}, std::chrono::month{month},
                                           std::chrono::day{*dayNumber}};
    // Refuses days the month lacks, such as 30 Feb.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days{date} + std::chrono::hours{*hour} + std::chrono::minutes{*minute};
}

}  // namespace quorrix
