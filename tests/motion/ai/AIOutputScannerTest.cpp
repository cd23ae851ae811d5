/*
 * Drives the scanner directly, without a component or frames. Advance reads up to the given number
 * of characters, or all of them for 0, and returns Paused, Finished or an error, and the keys
 * gathered so far stay readable through bones().
 */
#include <gtest/gtest.h>

#include <string>

#include "motion/ai/AIOutputScanner.h"

namespace {

using quorrix::AIOutputScanner;

TEST(AIOutputScannerTest, ValuesPastTheLimitEndTheScanAsALimitNotAFault) {
    const std::string text = R"({"a": [[1, 2, 3], [4, 5, 6]], "b": [[7, 8, 9]]})";
    // The value limit counts over all keys: "a" uses up both values, so the first value of "b"
    // ends the scan.
    AIOutputScanner scanner(text, false, false, {.keys = 10, .values = 2});
    const auto step = scanner.Advance(0);
    ASSERT_FALSE(step);
    EXPECT_NE(step.error().find("more than 2 values"), std::string::npos) << step.error();
    EXPECT_TRUE(scanner.limitReached());
    ASSERT_EQ(scanner.bones().size(), 1u);
    EXPECT_EQ(scanner.bones()[0]->values().size(), 2u);
}

TEST(AIOutputScannerTest, PausedAndUnpausedScansAgree) {
    std::string text = "{";
    for (int key = 0; key < 30; ++key) text += "\"k" + std::to_string(key) + "\": [[1, 0, 0, 0], [0, 1, 0, 0]], ";
    text += "}";
    AIOutputScanner whole(text, false, false);
    ASSERT_EQ(*whole.Advance(0), AIOutputScanner::Step::Finished);
    AIOutputScanner paused(text, false, false);
    int pauses = 0;
    while (*paused.Advance(13) == AIOutputScanner::Step::Paused) {
        EXPECT_EQ(paused.lastIndex() % 13, 0u);
        ++pauses;
    }
    // A pause falls on each multiple of 13 below the text's size: 26 characters give one pause, 27
    // give two.
    EXPECT_EQ(pauses, static_cast<int>((text.size() - 1) / 13));
    ASSERT_EQ(paused.bones().size(), whole.bones().size());
    for (std::size_t i = 0; i < whole.bones().size(); ++i) {
        EXPECT_EQ(paused.bones()[i]->name, whole.bones()[i]->name);
        EXPECT_EQ(paused.bones()[i]->values().size(), 2u);
    }
}

}  // namespace
