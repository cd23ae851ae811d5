#include "renderer/RenderLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

using quorrix::RenderLock;

TEST(RenderLockTest, OneHolderAtATimeAndFreeOnceItEnds) {
    std::string pattern = (std::filesystem::temp_directory_path() / "render-lock-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    const std::filesystem::path file = folder / "Data" / "1" / "render.lock";

    std::optional<RenderLock> first;
    {
        auto taken = RenderLock::Take(file);
        ASSERT_TRUE(taken) << taken.error();
        first.emplace(std::move(*taken));
    }
    const auto second = RenderLock::Take(file);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("another render holds"), std::string::npos) << second.error();

    first.reset();
    EXPECT_TRUE(RenderLock::Take(file));
    std::filesystem::remove_all(folder);
}

}  // namespace
