/*
 * Carries one my-scenes record from JSON to its cell, with the shared interface supplied by
 * SceneInfoFields over preview_img, likes and is_liked. The counts and the date stay text as
 * received; the cell parses the date only when it needs the time since the upload.
 */
#pragma once

#include <string>
#include <tuple>

#include "app/feeds/ISceneInfo.h"
#include "engine/json/JsonRecord.h"

namespace quorrix {

// One of the user's scans in the my-scenes feed; `status` is "processing", "completed", "failed" or
// "need_pay_upload", `date` is like "3 Feb 2020 12:05 am".
struct MySceneInfo final : SceneInfoFields<MySceneInfo> {
    std::string nid, title, date, views, likes;
    // IsLiked accepts exactly 1, so any other number reads as not liked.
    int is_liked = 0;
    std::string preview_img;
    // Id() returns this number, not nid, so caches, like requests, the status lookup and deletion
    // all go by it.
    int postID = 0;  // the scan id
    // The cell does not read status itself; it asks SceneStatusData by postID.
    std::string quorrix_url, status;

    static constexpr auto JsonFields() {
        using R = MySceneInfo;
        return std::make_tuple(engine::JsonField{"nid", &R::nid}, engine::JsonField{"title", &R::title},
                               engine::JsonField{"date", &R::date}, engine::JsonField{"views", &R::views},
                               engine::JsonField{"likes", &R::likes}, engine::JsonField{"is_liked", &R::is_liked},
                               engine::JsonField{"preview_img", &R::preview_img}, engine::JsonField{"postID", &R::postID},
                               engine::JsonField{"quorrix_url", &R::quorrix_url}, engine::JsonField{"status", &R::status});
    }

    const std::string& NId() const { return nid; }
    const std::string& Title() const { return title; }
    const std::string& Date() const { return date; }
    const std::string& Views() const { return views; }
    const std::string& QuorrixUrl() const { return quorrix_url; }
    int Id() const override { return postID; }
};

}  // namespace quorrix
