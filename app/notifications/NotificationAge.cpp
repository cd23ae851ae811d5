/*
 * Parses a UTC date by hand and turns its distance from a given moment into a short label. Parsing
 * gives nothing on a bad date, which the public function reports as an error.
 */
#include "app/notifications/NotificationAge.h"

#include "engine/core/WholeNumber.h"

#include <optional>
#include <sstream>
#include <vector>

namespace quorrix {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream in(text);
    // A separator at the end adds no empty piece: "12:30:" gives two pieces and so fails the count
    // of three below.
    for (std::string piece; std::getline(in, piece, separator);) pieces.push_back(piece);
    return pieces;
}

std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& date) {
    const std::vector<std::string> parts = Split(date, ' ');
    // Pieces after the second are ignored, so text following the time does not make the date fail.
    if (parts.size() < 2) return std::nullopt;
    const std::vector<std::string> day = Split(parts[0], '-'), time = Split(parts[1], ':');
    if (day.size() < 3 || time.size() < 3) return std::nullopt;
    int values[6];
    for (int i = 0; i < 6; ++i) {
        const auto value = engine::ParseWholeNumber<int>(i < 3 ? day[static_cast<std::size_t>(i)]
                                                               : time[static_cast<std::size_t>(i - 3)]);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    using namespace std::chrono;
    const year_month_day ymd{year(values[0]), month(static_cast<unsigned>(values[1])),
                             std::chrono::day(static_cast<unsigned>(values[2]))};
    // Second 60 is allowed for leap seconds, and the sum below carries it over: 23:59:60 becomes
    // midnight of the next day.
    if (!ymd.ok() || values[3] > 23 || values[4] > 59 || values[5] > 60 || values[3] < 0 || values[4] < 0 ||
        values[5] < 0)
        return std::nullopt;
    return sys_days(ymd) + hours(values[3]) + minutes(values[4]) + seconds(values[5]);
}

}  // namespace

engine::Result<std::string> NotificationAgeText(const std::string& date, std::chrono::system_clock::time_point now) {
    const auto when = ParseUtc(date);
    if (!when) return engine::Fail("the date '" + date + "' is not YYYY-MM-DD hh:mm:ss");
    using namespace std::chrono;
    const auto age = now - *when;
    const auto days = duration_cast<std::chrono::days>(age).count();
    // Adding 6 before the division rounds up: 7 days give 13 / 7 = 1w, 8 days give 14 / 7 = 2w.
    if (days >= 7) return " " + std::to_string((days + 6) / 7) + "w";
    if (days >= 1) return " " + std::to_string(days) + "d";
    const auto wholeHours = duration_cast<hours>(age).count();
    if (wholeHours >= 1) return " " + std::to_string(wholeHours) + "h";
    // Dates ahead fail each test above and end here: three hours ahead reads -180m.
    return " " + std::to_string(duration_cast<minutes>(age).count()) + "m";
}

}  // namespace quorrix
