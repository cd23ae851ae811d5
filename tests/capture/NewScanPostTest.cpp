/*
 * Checks how the record of a stored upload is put together from the file store's answer and the
 * path of the local video, how that record is written as JSON, and how the answer itself is read.
 * The type comes from the path's extension and the handle from the end of the URL, while the URL,
 * file name and key pass through unchanged.
 */
#include "capture/NewScanPost.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using quorrix::FilestackResponse;
using quorrix::NewScanPost;

TEST(NewScanPostTest, TheRecordOfAStoredUploadFollowsItsVideoAndItsLink) {
    struct Case {
        std::string videoPath, url;
        int size;
        std::string uploadType, mimetype, handle, sizeText;
    };
    // Text after the dot keeps its own case: MOV and mov give the type video/quicktime, while Mov
    // stays video/Mov. The handle is what follows the last slash: the whole text when there is no
    // slash, and empty after a trailing one.
    const Case cases[] = {
        {"/cache/clip.mp4", "https://store.example/files/Ab12Cd", 1048576, "video/mp4", "video/mp4", "Ab12Cd", "1048576"},
        {"/gallery/IMG_0001.MOV", "https://store.example/Xy", 7, "video/MOV", "video/quicktime", "Xy", "7"},
        {"/gallery/IMG_0001.mov", "https://store.example/Xy", 7, "video/mov", "video/quicktime", "Xy", "7"},
        {"/gallery/clip.Mov", "https://store.example/Xy", 7, "video/Mov", "video/Mov", "Xy", "7"},
        {"/gallery/noextension", "NoSlashAtAll", 0, "video/", "video/", "NoSlashAtAll", "0"},
        {"/gallery/a.mp4", "https://store.example/files/", 1, "video/mp4", "video/mp4", "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.videoPath + " " + c.url);
        FilestackResponse response;
        response.url = c.url;
        response.size = c.size;
        response.filename = "stored.mp4";
        response.key = "k_stored.mp4";
        const NewScanPost post = NewScanPost::From(response, c.videoPath);
        EXPECT_EQ(NewScanPost::UploadTypeOf(c.videoPath), c.uploadType);
        EXPECT_EQ(post.mimetype, c.mimetype);
        EXPECT_EQ(post.handle, c.handle);
        EXPECT_EQ(post.size, c.sizeText);
        EXPECT_EQ(post.url, c.url);
        EXPECT_EQ(post.filename, "stored.mp4");
        EXPECT_EQ(post.key, "k_stored.mp4");
    }
}

TEST(NewScanPostTest, ItsJsonHasTheSixKeysInFieldOrder) {
    const NewScanPost post("clip.mp4", "Ab12Cd", "key_clip.mp4", "video/mp4", "1048576", "https://s/Ab12Cd");
    // The size is text, hence its quotes.
    EXPECT_EQ(post.ToJson(),
              R"({"filename":"clip.mp4","handle":"Ab12Cd","key":"key_clip.mp4","mimetype":"video/mp4",)"
              R"("size":"1048576","url":"https://s/Ab12Cd"})");
}

TEST(NewScanPostTest, TheFileStoresAnswerLeavesMissingKeysEmptyAndIgnoresOthers) {
    FilestackResponse response;
    ASSERT_TRUE(engine::OverwriteFromJson(R"({"url":"https://s/H","extra":[1],"size":12})", response));
    EXPECT_EQ(response.url, "https://s/H");
    EXPECT_EQ(response.size, 12);
    EXPECT_EQ(response.filename, "");
    EXPECT_EQ(response.key, "");
    // A size that is text and a body that is not JSON both make the read fail.
    EXPECT_FALSE(engine::OverwriteFromJson(R"({"size":"big"})", response));
    EXPECT_FALSE(engine::OverwriteFromJson("<html>", response));
}

}  // namespace
