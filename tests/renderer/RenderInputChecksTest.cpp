/*
 * Checks the rules that text must meet before the renderer uses it as a scene id, file name or
 * logged link. Most checks accept or refuse a value as a whole; the file name part and the link
 * are rewritten instead.
 */
#include "renderer/RenderInputChecks.h"

#include <gtest/gtest.h>

namespace {

using quorrix::RenderInputChecks;

TEST(RenderInputChecksTest, SceneIdsAreDigitsOnly) {
    for (const char* good : {"0", "283974", "12345678901234567890"}) EXPECT_TRUE(RenderInputChecks::IsSceneId(good)) << good;
    // Twenty digits pass and twenty-one do not; the empty text is refused too.
    for (const char* bad : {"", "12a", "../1", "1/2", "-1", " 1", "123456789012345678901", "1%2F"})
        EXPECT_FALSE(RenderInputChecks::IsSceneId(bad)) << bad;
}

TEST(RenderInputChecksTest, BareFileNamesHaveNoFolderAndNoOptionLook) {
    for (const char* good : {"render.mp4", "a_b-c.mkv", "x"}) EXPECT_TRUE(RenderInputChecks::IsBareFileName(good)) << good;
    for (const char* bad : {"", "../x.mp4", "a/b.mp4", "-y.mp4", ".hidden", "a b.mp4", "a;b", "$(x)"})
        EXPECT_FALSE(RenderInputChecks::IsBareFileName(bad)) << bad;
}

TEST(RenderInputChecksTest, VideoNamesAreBareFileNamesOfTheScriptsContainer) {
    for (const char* good : {"render.mp4", "x.mp4", "scan_1-b.mp4"})
        EXPECT_TRUE(RenderInputChecks::IsVideoFileName(good)) << good;
    // A bare name such as x.mkv still fails for its ending, and .mp4 alone has no name before it.
    for (const char* bad : {"x.png", "x.mp4.png", "x", ".mp4", "mp4", "x.mkv", "-y.mp4", "a/b.mp4"})
        EXPECT_FALSE(RenderInputChecks::IsVideoFileName(bad)) << bad;
}

TEST(RenderInputChecksTest, FileNamePartsKeepOnlySafeCharacters) {
    EXPECT_EQ(RenderInputChecks::FileNamePart("M"), "M");
    // The leading dot is replaced but the second is kept; slashes and spaces each become an
    // underscore.
    EXPECT_EQ(RenderInputChecks::FileNamePart("../a b/c"), "_._a_b_c");
    EXPECT_EQ(RenderInputChecks::FileNamePart("-rf"), "_rf");
    EXPECT_EQ(RenderInputChecks::FileNamePart(""), "_");
    // Longer text is cut to 64 characters.
    EXPECT_EQ(RenderInputChecks::FileNamePart(std::string(100, 'a')).size(), 64u);
}

TEST(RenderInputChecksTest, LinksAreLoggedWithoutTheirQuery) {
    EXPECT_EQ(RenderInputChecks::WithoutQuery("https://h/b/k.fbx?X-Amz-Signature=s"), "https://h/b/k.fbx");
    // A fragment is cut off like a query.
    EXPECT_EQ(RenderInputChecks::WithoutQuery("https://h/v.mp4#t"), "https://h/v.mp4");
    EXPECT_EQ(RenderInputChecks::WithoutQuery("/local/file.fbx"), "/local/file.fbx");
}

}  // namespace
