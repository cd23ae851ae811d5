/*
 * Checks the text two collection loggers add to the captured log, for a vector, an empty list and
 * part of a range.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "common/DebugExtensions.h"
#include "tests/support/EngineTest.h"

namespace {

class DebugExtensionsTest : public testing_support::EngineTest {};

TEST_F(DebugExtensionsTest, LogCollectionNamesTheTypeAndCountThenOneLinePerElement) {
    quorrix::DebugExtensions::LogCollection(std::vector<int>{3, 1, 2});
    EXPECT_TRUE(Logged("int collection with 3 elements:\n - 3\n - 1\n - 2\n"));
    quorrix::DebugExtensions::LogCollection(std::list<std::string>{});
    // Leaves out the type name that the int case above spells out.
    EXPECT_TRUE(Logged("collection with 0 elements:\n"));
}

TEST_F(DebugExtensionsTest, LogElementsStartsWhereTheIteratorStands) {
    const std::vector<std::string> names{"a", "b", "c"};
    quorrix::DebugExtensions::LogElements(names.begin() + 1, names.end());
    ASSERT_FALSE(logLines.empty());
    // Compares only the end of the line: "b" must follow the header directly, with no "a" between.
    EXPECT_TRUE(logLines.back().ends_with(" elements:\n - b\n - c\n")) << logLines.back();
}

}  // namespace
