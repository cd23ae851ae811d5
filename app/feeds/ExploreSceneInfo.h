/*
 * Carries one explore record from JSON to the cells: the table in JsonFields ties each key to a
 * field, and the cells read the fields directly or through ISceneInfo. The base class reaches into
 * preview_img, likes and is_liked by name, so renaming one of them breaks SceneInfoFields as well
 * as the JSON key.
 */
#pragma once

#include <string>
#include <tuple>

#include "app/feeds/ISceneInfo.h"
#include "engine/json/JsonRecord.h"

namespace quorrix {

// One item of the explore feed; the JSON keys are the field names.
struct ExploreSceneInfo final : SceneInfoFields<ExploreSceneInfo> {
    int scan_id = 0;
    std::string preview_img, title, user_name, views;
    int is_liked = 0;  // 1 when the logged-in user likes it
    std::string likes;

    // A new field needs its own entry here to be tied to a JSON key.
    static constexpr auto JsonFields() {
        using R = ExploreSceneInfo;
        return std::make_tuple(engine::JsonField{"scan_id", &R::scan_id}, engine::JsonField{"preview_img", &R::preview_img},
                               engine::JsonField{"title", &R::title}, engine::JsonField{"user_name", &R::user_name},
                               engine::JsonField{"views", &R::views}, engine::JsonField{"is_liked", &R::is_liked},
                               engine::JsonField{"likes", &R::likes});
    }

    const std::string& Title() const { return title; }
    const std::string& Username() const { return user_name; }
    const std::string& Views() const { return views; }
    // The id keys the preview caches and names the preview file, so it must be unique per scan.
    int Id() const override { return scan_id; }
};

}  // namespace quorrix
