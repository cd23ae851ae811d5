#include "renderer/TemporaryFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quorrix::TemporaryFile;

class TemporaryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "temporary-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(TemporaryFileTest, TwoWritesGiveTwoPrivateFilesHoldingTheirBytes) {
    const std::vector<std::uint8_t> bytes = {'w', 'e', 'b', 'm'};
    const auto first = TemporaryFile::Write(folder_ / "new", "movie-", ".webm", bytes);
    const auto second = TemporaryFile::Write(folder_ / "new", "movie-", ".webm", bytes);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), folder_ / "new");
    EXPECT_EQ(first->filename().string().rfind("movie-", 0), 0u);
    EXPECT_EQ(first->extension(), ".webm");
    EXPECT_EQ(fs::status(*first).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(*first, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
}

TEST_F(TemporaryFileTest, AFolderThatCannotBeMadeIsTheFailure) {
    const auto written = TemporaryFile::Write("/proc/no-such-folder", "movie-", ".webm", std::vector<std::uint8_t>{1});
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().find("cannot create a file in /proc/no-such-folder"), std::string::npos)
        << written.error();
}

}  // namespace
