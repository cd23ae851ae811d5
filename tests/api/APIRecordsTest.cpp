/*
 * Checks the API records without sending a request: how an error picks the text it shows, and how
 * JSON replies turn into records. The JSON cases pin the tolerant side, absent and unknown keys,
 * and the strict side, malformed text and wrong value types, where FromJson gives no record.
 */
#include <gtest/gtest.h>

#include "api/ErrorEventArgs.h"
#include "api/ErrorResponse.h"
#include "api/RateScanResponse.h"
#include "api/UserData.h"
#include "api/UserInfo.h"

namespace {

TEST(APIRecordsTest, ErrorResponseShowsMessageElseText) {
    quorrix::ErrorResponse error;
    error.text = "fallback";
    EXPECT_EQ(error.Text(), "fallback");
    error.message = "shown";
    EXPECT_EQ(error.Text(), "shown");

    struct Case {
        const char* data;
        const char* type;
        const char* code;
        const char* num;
        const char* expected;
    };
    // The message is still "shown" from above in both rows. With data and code empty, type and num
    // fill the first line, giving [error]: 404; with both set they take over, giving [403]:
    // rest_forbidden.
    const Case cases[] = {
        {"", "error", "", "404", "Error type [error]: 404\nMessage: shown"},
        {"403", "error", "rest_forbidden", "404", "Error type [403]: rest_forbidden\nMessage: shown"},
    };
    for (const Case& each : cases) {
        error.data = each.data;
        error.type = each.type;
        error.code = each.code;
        error.num = each.num;
        EXPECT_EQ(error.ToString(), each.expected);
    }
}

TEST(APIRecordsTest, ErrorEventArgsKeepsACopy) {
    quorrix::ErrorResponse error;
    error.message = "first";
    quorrix::ErrorEventArgs args(error);
    error.message = "changed";
    EXPECT_EQ(args.Error().message, "first");
}

TEST(APIRecordsTest, RepliesLeaveAbsentKeysEmptyAndIgnoreUnknownOnes) {
    auto user = engine::FromJson<quorrix::UserInfo>(R"({"token":"t","user_id":12,"extra":true})");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Token(), "t");
    EXPECT_EQ(user->Id(), 12);
    EXPECT_EQ(user->Email(), "");
    EXPECT_EQ(user->ToString(), "User[ID:12]:  ()");

    auto data = engine::FromJson<quorrix::UserData>(
        R"({"fullname":"Ada","addons":["a",1],"twitter_ouath_token":"x","twitter_ouath_token_secret":"y"})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Fullname(), "Ada");
    EXPECT_EQ(data->Addons().size(), 2u);
    EXPECT_EQ(data->DownloadsPercent(), 0);
    // Both twitter keys were in the input, so this shows that they do not come back out when the
    // record is written.
    EXPECT_EQ(engine::ToJson(*data).find("twitter"), std::string::npos);

    auto rated = engine::FromJson<quorrix::RateScanResponse>(R"({"scan_likes":"4"})");
    ASSERT_TRUE(rated);
    EXPECT_EQ(rated->scan_likes, "4");
    EXPECT_EQ(rated->likes_count, "");

    EXPECT_FALSE(engine::FromJson<quorrix::UserInfo>("not json"));
    // A number field given as text fails the whole read rather than becoming 0.
    EXPECT_FALSE(engine::FromJson<quorrix::UserInfo>(R"({"user_id":"twelve"})"));
}

}  // namespace
