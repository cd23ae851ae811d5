/*
 * Runs ParseWholeNumber over a table of texts and expects a number only where the whole text is
 * one that fits an int.
 */
#include "engine/core/WholeNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
    const char* text;
    std::optional<int> number;
};

TEST(WholeNumberTest, OnlyTheWholeTextCounts) {
    // 99999999999 is all digits but exceeds a 32-bit int, so it gives no number rather than a cut
    // one.
    const Case cases[] = {{"64", 64},          {"-3", -3},       {"0", 0},          {"64abc", std::nullopt},
                          {" 64", std::nullopt}, {"64 ", std::nullopt}, {"", std::nullopt}, {"+5", std::nullopt},
                          {"99999999999", std::nullopt}, {"1.5", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(engine::ParseWholeNumber<int>(c.text), c.number) << '"' << c.text << '"';
}

}  // namespace
