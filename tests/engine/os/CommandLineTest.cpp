/*
 * Checks that the process's argument list is not empty and starts with the program, compared by
 * file name alone.
 */
#include "engine/os/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(CommandLineTest, StartsWithTheProgramItself) {
    const std::vector<std::string> arguments = engine::CommandLine::Arguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(std::filesystem::path(arguments.front()).filename(), "test_engine_os");
}

}  // namespace
