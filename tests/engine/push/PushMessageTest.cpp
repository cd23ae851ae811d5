/*
 * Parses push payloads and checks both what is read and what is refused. A push is a JSON object
 * whose "data" is an object holding only texts; "from" and "notification_opened" may be left out.
 * A refused payload gives an error whose wording is matched by a fragment.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/push/PushMessage.h"

namespace {

using engine::PushMessage;

TEST(PushMessageTest, ReadsTheSenderTheDataAndTheOpenedFlag) {
    const auto message = PushMessage::Parse(
        R"({"from":"service","data":{"type_v3":"preview_is_ready","scan_id":"12"},"notification_opened":true})");
    ASSERT_TRUE(message.ok()) << message.error();
    EXPECT_EQ(message->from, "service");
    EXPECT_TRUE(message->notificationOpened);
    EXPECT_EQ(message->data.size(), 2u);
    EXPECT_EQ(message->data.at("scan_id"), "12");
}

TEST(PushMessageTest, ADataObjectAloneIsAPushNotOpened) {
    const auto message = PushMessage::Parse(R"({"data":{}})");
    ASSERT_TRUE(message.ok()) << message.error();
    // What is left out gets a default, an empty sender and a flag of false, and an empty "data" is
    // still a push.
    EXPECT_EQ(message->from, "");
    EXPECT_FALSE(message->notificationOpened);
    EXPECT_TRUE(message->data.empty());
}

TEST(PushMessageTest, RefusesWhatIsNotAPushSayingWhy) {
    // The last case is well-formed JSON, but its text alone is as long as the limit, so the braces
    // and keys around it take the payload over.
    const struct {
        std::string payload;
        std::string reason;
    } cases[] = {
        {"", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {"{\"data\":", "not a JSON object"},
        {R"({"from":"x"})", "no \"data\" object"},
        {R"({"data":"type_v3"})", "no \"data\" object"},
        {R"({"data":{"scan_id":12}})", "\"scan_id\" is not a text"},
        {R"({"data":{"a":{"b":"c"}}})", "\"a\" is not a text"},
        {R"({"from":3,"data":{}})", "\"from\" is not a text"},
        {R"({"data":{},"notification_opened":"yes"})", "not a flag"},
        {"{\"data\":{\"body\":\"" + std::string(PushMessage::maximumSize, 'x') + "\"}}", "more than"},
    };
    for (const auto& [payload, reason] : cases) {
        const auto message = PushMessage::Parse(payload);
        // Prints only the first 60 characters, so the oversized case does not flood the output.
        ASSERT_FALSE(message.ok()) << payload.substr(0, 60);
        EXPECT_NE(message.error().find(reason), std::string::npos) << message.error();
    }
}

}  // namespace
