/*
 * Checks when a cached preview has to be fetched again, how its file is written and read back, and
 * how its link is unescaped. The fixture gives each test its own temporary folder, where FileOf
 * puts a file of a chosen size. The decision to download rests on that file and the two links
 * passed in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/feeds/PreviewDiskCache.h"
#include "tests/support/TempFolder.h"

namespace {

using quorrix::PreviewDiskCache;
namespace fs = std::filesystem;

constexpr const char* kPlainLink = "https://example.org/previews/7.jpg";
constexpr const char* kCdnLink = "https://imgcdn.example.org/previews/7.jpg";

class PreviewDiskCacheTest : public ::testing::Test {
protected:
    fs::path FileOf(std::size_t bytes) const {
        const fs::path path = folder_.path() / "7.jpg";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(bytes, 'x');
        return path;
    }
    testing_support::TempFolder folder_;
};

TEST_F(PreviewDiskCacheTest, AMissingOrShortFileOrALinkMovedToTheImageServiceIsDownloaded) {
    struct Case {
        std::size_t bytes;  // 0: no file
        const char* cachedLink;
        const char* link;
        bool download;
    };
    // Nine bytes are too short and ten are enough. A move to the image service forces a download
    // even when the cached link is empty, while a move away from it does not.
    const std::vector<Case> cases = {
        {0, "", kPlainLink, true},          {9, "", kPlainLink, true},
        {10, "", kPlainLink, false},        {10, kPlainLink, kPlainLink, false},
        {10, kPlainLink, kCdnLink, true},   {10, "", kCdnLink, true},
        {10, kCdnLink, kCdnLink, false},    {10, kCdnLink, kPlainLink, false},
    };
    for (const Case& c : cases) {
        // The cases share one path, so a file left by an earlier case would turn a zero-byte case
        // into a present file.
        fs::remove(folder_.path() / "7.jpg");
        const fs::path path = c.bytes ? FileOf(c.bytes) : folder_.path() / "7.jpg";
        EXPECT_EQ(PreviewDiskCache::NeedsDownload(path, c.cachedLink, c.link), c.download)
            << c.bytes << " bytes, cached link '" << c.cachedLink << "', link " << c.link;
    }
}

TEST_F(PreviewDiskCacheTest, AWriteReplacesTheFileWholeAndLeavesNoPartialFile) {
    const fs::path path = FileOf(40);
    // Eleven bytes go over a file of forty: if the old tail stayed, Read would return more than
    // was written.
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_TRUE(PreviewDiskCache::Write(path, bytes));
    EXPECT_EQ(PreviewDiskCache::Read(path), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(PreviewDiskCache::Write(folder_.path() / "missing" / "deeper" / "7.jpg/", bytes));
}

TEST(PreviewLinkTest, TheServicesEscapingBackslashesAreRemoved) {
    EXPECT_EQ(PreviewDiskCache::DownloadLink(R"(https:\/\/example.org\/a\/7.jpg)"), "https://example.org/a/7.jpg");
}

}  // namespace
