/*
 * Checks how feed answers become records, without a service: ParseSceneDate reads the listing's
 * date text, ScenePageRaw turns a response body into a vector of records, and ISceneInfo reads and
 * writes a record's like state. The common rule is that bad input gives an empty result instead of
 * an exception, at the level of the date, the page or the single item.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/ExploreSceneInfo.h"
#include "app/feeds/MySceneInfo.h"
#include "app/feeds/SceneDate.h"
#include "app/feeds/ScenePageRaw.h"

namespace {

using namespace std::chrono;
using quorrix::ExploreSceneInfo;
using quorrix::MySceneInfo;
using quorrix::ScenePageRaw;

TEST(SceneDateTest, ReadsTheTwelveHourClockAsUtc) {
    struct Case {
        const char* text;
        std::optional<sys_seconds> expected;
    };
    const sys_days february3{year{2020} / February / 3};
    // In the twelve-hour clock 12 comes before 1: 12:05 am is 00:05, 12:05 pm stays 12:05, and
    // 1:05 pm is 13:05. Hours 0 and 13 are therefore refused, as are days the month does not have
    // and month names or am and pm in another case.
    const std::vector<Case> cases = {
        {"3 Feb 2020 12:05 am", february3 + minutes{5}},
        {"3 Feb 2020 12:05 pm", february3 + hours{12} + minutes{5}},
        {"3 Feb 2020 1:05 pm", february3 + hours{13} + minutes{5}},
        {"3 Feb 2020 11:59 am", february3 + hours{11} + minutes{59}},
        {"31 Dec 1999 9:00 pm", sys_days{year{1999} / December / 31} + hours{21}},
        {"3 Sept 2020 1:05 pm", std::nullopt},
        {"3 feb 2020 1:05 pm", std::nullopt},
        {"30 Feb 2020 1:05 pm", std::nullopt},
        {"3 Feb 202 12:05 am", std::nullopt},
        {"3 Feb 99999 12:05 am", std::nullopt},
        {"3 Feb 2020 13:05 pm", std::nullopt},
        {"3 Feb 2020 0:05 am", std::nullopt},
        {"3 Feb 2020 1:65 pm", std::nullopt},
        {"3 Feb 2020 1:05 PM", std::nullopt},
        {"3 Feb 2020 1.05 pm", std::nullopt},
        {"2020-02-03 13:05:00", std::nullopt},
        {"3 Feb 2020 1:05 pm extra", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = quorrix::ParseSceneDate(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed) {
            // The cast brings the parsed time to whole seconds, the precision of the expected
            // values.
            EXPECT_EQ(time_point_cast<seconds>(*parsed), *c.expected) << c.text;
        }
    }
}

TEST(ScenePageRawTest, ABareArrayIsAPageAndAnythingElseIsNone) {
    EXPECT_EQ(ScenePageRaw<ExploreSceneInfo>::Parse("[]").Data()->size(), 0u);
    // The last body starts with a complete empty array; the text after it is enough to refuse the
    // whole.
    for (const char* body : {"", "not json", "{}", "{\"data\": []}", "null", "5", "[1,", "[]}, \"x\": {"})
        EXPECT_FALSE(ScenePageRaw<ExploreSceneInfo>::Parse(body).Data()) << body;
}

TEST(ScenePageRawTest, AMistypedItemStaysAsAnEmptyRecordBesideTheGoodOnes) {
    // One bad field empties its whole item: the second loses its title Run along with the id that
    // is text. 1e30 is a number but does not fit an int, and an unknown key does no harm.
    const auto page = ScenePageRaw<MySceneInfo>::Parse(
        R"([{"postID": 7, "title": "Walk", "status": "processing", "is_liked": 1},
            {"postID": "eight", "title": "Run"},
            {"postID": 1e30},
            "text",
            {"postID": 9, "unknown": [1, 2]}])");
    ASSERT_TRUE(page.Data());
    const std::vector<MySceneInfo>& items = *page.Data();
    // Bad items keep their place, so the positions in the vector still match those in the answer.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].Id(), 7);
    EXPECT_EQ(items[0].Title(), "Walk");
    EXPECT_TRUE(items[0].IsLiked());
    for (int bad : {1, 2, 3}) {
        EXPECT_EQ(items[static_cast<std::size_t>(bad)].Id(), 0) << bad;
        EXPECT_EQ(items[static_cast<std::size_t>(bad)].Title(), "") << bad;
    }
    EXPECT_EQ(items[4].Id(), 9);
}

TEST(ExploreSceneInfoTest, LikesAndTheLikedFlagAreSetThroughTheInterface) {
    ExploreSceneInfo record;
    // The interface refers to the same record, so what the setters write can be read from the
    // record's own fields.
    quorrix::ISceneInfo& info = record;
    EXPECT_FALSE(info.IsLiked());
    info.SetIsLiked(true);
    info.SetLikes("8");
    EXPECT_EQ(record.is_liked, 1);
    EXPECT_EQ(record.likes, "8");
    record.is_liked = 2;
    EXPECT_FALSE(info.IsLiked()) << "only 1 means liked";
}

}  // namespace
