/*
 * Checks the text arithmetic behind the profile page: UsedTimeText subtracts remaining from
 * available, and ParseTimeSpanSeconds reads the day, hour, minute and second form.
 */
#include <gtest/gtest.h>

#include "app/TimeSpanText.h"

namespace {

TEST(TimeSpanTextTest, TheUsedTimeIsShownInWholeHoursAndMinutes) {
    struct Case {
        const char* available;
        const char* remaining;
        const char* used;
    };
    // Days become hours, so 2.03:05:00 gives 2 * 24 + 3 = 51 hours. Seconds are cut, not rounded:
    // a day less 59 seconds is 23:59:01 and shows as 23:59.
    const Case cases[] = {{"10:00:00", "07:30:00", "02:30"},
                          {"2.03:05:00", "00:00:00", "51:05"},
                          {"00:05:00", "00:04:30", "00:00"},
                          {"00:10:00", "00:10:00", "00:00"},
                          {"1.00:00:00", "00:00:59", "23:59"}};
    for (const Case& c : cases) {
        const auto used = quorrix::UsedTimeText(c.available, c.remaining);
        ASSERT_TRUE(used) << c.available << " " << used.error();
        EXPECT_EQ(*used, c.used) << c.available << " - " << c.remaining;
    }
}

TEST(TimeSpanTextTest, TextsThatAreNoTimeSpansAreRefusedWithTheirText) {
    // Hours stop at 23 once days have their own part.
    for (const char* text : {"", "10:00", "aa:00:00", "10:60:00", "24:00:00", "-1:00:00", "1.:00:00:00", "10:00:00 "}) {
        const auto seconds = quorrix::ParseTimeSpanSeconds(text);
        EXPECT_FALSE(seconds) << "'" << text << "'";
        EXPECT_NE(seconds.error().find("is not a time span"), std::string::npos);
    }
    EXPECT_EQ(quorrix::ParseTimeSpanSeconds("1.02:03:04").value(), ((24 + 2) * 60 + 3) * 60 + 4);
}

}  // namespace
