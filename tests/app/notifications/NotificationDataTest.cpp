/*
 * Checks how a push's key and value pairs become a notification record, how the record's type text
 * maps to a type, and how its date becomes a short age. The type and age checks run over tables,
 * so a new type or age limit needs a new row there. The current time is passed in as an argument,
 * which keeps the ages independent of the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

#include "app/notifications/NotificationAge.h"
#include "app/NotificationData.h"

namespace {

using quorrix::NotificationData;
using quorrix::NotificationType;

TEST(NotificationDataTest, APushWithTypeAndScanAloneFillsThoseTwoFields) {
    // The third key is there to be ignored: its value x must not show up in the printed record
    // below.
    const NotificationData record =
        NotificationData::FromPushData({{"type_v3", "preview_is_ready"}, {"scan_id", "42"}, {"preview_img_orig", "x"}});
    EXPECT_EQ(record.type_v3, "preview_is_ready");
    EXPECT_EQ(record.scan_id, "42");
    EXPECT_EQ(record.Type(), NotificationType::PreviewIsReady);
    // No push key fills the full-size picture, whatever the data holds.
    EXPECT_EQ(record.ToString(),
              "nid:  \n msg_title:  \n body:  \n title:  \n date:  \n type_v3: preview_is_ready \n quorrix_url:  \n "
              "scan_id: 42 \n preview_title:  \n preview_img:  \n preview_img_orig:  \n");
}

TEST(NotificationDataTest, EachTypeTextNamesItsTypeAndOthersAreRefused) {
    const std::pair<const char*, NotificationType> known[] = {
        {"need_pay_upload", NotificationType::NeedPayUpload}, {"need_pay_download", NotificationType::NeedPayDownload},
        {"update_app", NotificationType::UpdateApp},           {"scan_failed", NotificationType::SceneFailed},
        {"preview_is_ready", NotificationType::PreviewIsReady}, {"success_shared_tw", NotificationType::SuccessSharedTwitter},
        {"error_shared_tw", NotificationType::ErrorSharedTwitter}, {"limited_result", NotificationType::LimitedResult},
        {"upload_completed", NotificationType::UploadCompleted}, {"post_updates", NotificationType::PostUpdates},
    };
    // Each round starts with a fresh record, and the failing text is printed so that a broken row
    // can be found.
    for (const auto& [text, type] : known) {
        NotificationData record;
        record.type_v3 = text;
        EXPECT_EQ(record.Type(), type) << text;
    }
    // The match is exact: an empty text, another letter case or one trailing space is refused with
    // an exception and not mapped to some default type.
    for (const char* text : {"", "Preview_Is_Ready", "PREVIEW_IS_READY", "preview_is_ready "}) {
        NotificationData record;
        record.type_v3 = text;
        EXPECT_THROW(static_cast<void>(record.Type()), std::out_of_range) << "'" << text << "'";
    }
}

// Writes a moment in the date form that the age function reads, in UTC so that the machine's time
// zone cannot shift the result. The text is 19 characters long and fits the buffer with its
// terminator.
std::string DateOf(std::chrono::sys_seconds when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

TEST(NotificationAgeTest, TheAgeIsInWeeksDaysHoursOrMinutes) {
    using namespace std::chrono;
    // Noon leaves room on both sides: an age of 15 days gives the date 2024-03-05 12:00:00.
    const sys_seconds now = sys_days(year(2024) / 3 / 20) + hours(12);
    const struct {
        // Weeks are rounded up, so 7 days give 1w but 8 days already 2w. Smaller units are cut
        // down: 6 days and 23 hours give 6d, and 90 minutes give 1h. A date five minutes ahead
        // keeps its minus sign. The texts begin with a space.
        seconds age;
        const char* text;
    } cases[] = {
        {days(8), " 2w"},       {days(7), " 1w"},         {days(14), " 2w"},       {days(15), " 3w"},
        {days(6) + hours(23), " 6d"}, {days(1), " 1d"},   {minutes(90), " 1h"},    {hours(23) + minutes(59), " 23h"},
        {seconds(30), " 0m"},   {minutes(-5), " -5m"},
    };
    for (const auto& [age, text] : cases) {
        const sys_seconds when = now - age;
        const std::string date = DateOf(when);
        const auto shown = quorrix::NotificationAgeText(date, now);
        ASSERT_TRUE(shown.ok()) << date << ": " << shown.error();
        EXPECT_EQ(*shown, text) << date;
    }
    // A missing time, a T between date and time, a thirteenth month and plain words must each come
    // back as an error and not as an age.
    for (const char* bad : {"", "2024-03-05", "2024-03-05T15:07:00", "2024-13-05 15:07:00", "yesterday at noon"})
        EXPECT_FALSE(quorrix::NotificationAgeText(bad, now).ok()) << bad;
}

}  // namespace
