/*
 * Holds one scan's settings as plain values, mostly in the text form in which they arrive.
 * JsonFields ties each JSON key to its member, and SceneInfo::CreateFromJson relies on that table
 * to fill the record. SceneInfo then wraps the result and gives meaning to the texts, such as
 * flags and versions.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// The service's viewer-settings reply for one scan, key by key. Flags come as texts ("1" is true).
struct SceneInfoRaw {
    // Streamed by VideoController, which accepts it only with an https prefix.
    std::string video_url;
    std::string dae_url;
    // Source of the cached animation file; SceneInfo also demands https before it downloads.
    std::string fbx_url;
    // Counts stay texts, because the bottom panel shows them as they come.
    std::string views;
    // Replaced through SceneInfo::SetLikes when a like request is answered.
    std::string likes;
    // This and the next two are flag texts, to be read through TextFlag and not by testing for
    // emptiness: "0" is not empty, yet false.
    std::string is_author;
    std::string is_public;
    std::string is_discovered;
    std::string project_name;
    std::string fb_url;
    std::string tw_url;
    std::string li_url;
    std::string email_url;
    std::string iframe_html_code;
    std::string user_name;
    std::string title;
    std::string url;
    std::string date;
    std::string description;
    std::string device;
    std::string filename;
    std::string fps;
    std::string videowidth;
    std::string videoheight;
    std::string framecount;
    std::string framerotation;
    std::string playtime;
    // Decides the rig type through SceneInfo::AIVersion(), where an empty text counts as 1.0.0.
    std::string ai_version;
    std::string latest_ai_version;
    // This and the next are flag texts that choose the warnings shown by the bottom panel's Alert.
    std::string warning_multiple_people;
    std::string warning_estimated_sensor_data;
    std::vector<std::int32_t> related_scans;
    std::int32_t project_id = 0;
    // A number, unlike the other flags: SceneInfo::IsLiked() takes exactly 1 as liked, so the
    // default 0 means not liked.
    std::int32_t is_liked = 0;
    std::int32_t scan_id = 0;

    // A record is usable when it names a video, or else an animation file.
    explicit operator bool() const { return !video_url.empty() || !fbx_url.empty(); }

    // A flag text is true exactly when it spells the integer 1 (white space around and a sign allowed).
    static bool TextFlag(const std::string& text);

    std::string ToString() const;

    // Pairs each key with a pointer to its member, so one table serves any code that walks the
    // record. A new setting needs a member above and an entry here, with the key spelled as the
    // service sends it.
    static constexpr auto JsonFields() {
        using R = SceneInfoRaw;
        using engine::JsonField;
        return std::make_tuple(
            JsonField{"video_url", &R::video_url}, JsonField{"dae_url", &R::dae_url},
            JsonField{"fbx_url", &R::fbx_url}, JsonField{"views", &R::views}, JsonField{"likes", &R::likes},
            JsonField{"is_author", &R::is_author}, JsonField{"is_public", &R::is_public},
            JsonField{"is_discovered", &R::is_discovered}, JsonField{"project_name", &R::project_name},
            JsonField{"fb_url", &R::fb_url}, JsonField{"tw_url", &R::tw_url}, JsonField{"li_url", &R::li_url},
            JsonField{"email_url", &R::email_url}, JsonField{"iframe_html_code", &R::iframe_html_code},
            JsonField{"user_name", &R::user_name}, JsonField{"title", &R::title}, JsonField{"url", &R::url},
            JsonField{"date", &R::date}, JsonField{"description", &R::description},
            JsonField{"device", &R::device}, JsonField{"filename", &R::filename}, JsonField{"fps", &R::fps},
            JsonField{"videowidth", &R::videowidth}, JsonField{"videoheight", &R::videoheight},
            JsonField{"framecount", &R::framecount}, JsonField{"framerotation", &R::framerotation},
            JsonField{"playtime", &R::playtime}, JsonField{"ai_version", &R::ai_version},
            JsonField{"latest_ai_version", &R::latest_ai_version},
            JsonField{"warning_multiple_people", &R::warning_multiple_people},
            JsonField{"warning_estimated_sensor_data", &R::warning_estimated_sensor_data},
            JsonField{"related_scans", &R::related_scans}, JsonField{"project_id", &R::project_id},
            JsonField{"is_liked", &R::is_liked}, JsonField{"scan_id", &R::scan_id});
    }
};

}  // namespace quorrix
