/*
 * Reads the flag texts of a scan record and prints the record for logs. Neither method changes the
 * record.
 */
#include "viewer/visualizer/SceneInfoRaw.h"

#include "common/DebugHandler.h"
#include "engine/core/WholeNumber.h"

namespace quorrix {

// Trims white space at both ends, drops one leading plus sign and compares the parsed number with
// 1. So " +1 " becomes "1" and is true, while "0", "-1", "true" and an empty text are false: a
// text that gives no number never equals 1.
bool SceneInfoRaw::TextFlag(const std::string& text) {
    std::string_view number = text;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!number.empty() && space(number.front())) number.remove_prefix(1);
    while (!number.empty() && space(number.back())) number.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign.
    if (number.starts_with('+')) number.remove_prefix(1);
    return engine::ParseWholeNumber<long long>(number) == 1;
}

// The values are matched to the placeholders by position, so a new entry must keep both lists in
// step. Related scans appear as their count, not their ids, and scan_id is not printed.
std::string SceneInfoRaw::ToString() const {
    return DebugHandler::Format(
        "Scene Info:\n-  Video URL: {0}\n-  DAE URL: {1}\n-  FBX URL: {2}\n-  Views: {3}\n-  Likes: {4}\n"
        "-  Is Author: {5}\n-  Is Public: {6}\n-  Is Discovered: {7}\n-  Project Name: {8}\n"
        "-  Facebook URL: {9}\n-  Twitter URL: {10}\n-  Linkedin URL: {11}\n-  Email URL: {12}\n"
        "-  IFrame HTML Code: {13}\n-  Username: {14}\n-  Title: {15}\n-  URL: {16}\n-  Date: {17}\n"
        "-  Description: {18}\n-  Device: {19}\n-  Filename: {20}\n-  FPS: {21}\n-  Resolution: {22} x {23}\n"
        "-  Framecount: {24}\n-  Frame Rotation: {25}\n-  Playtime: {26}\n-  AI Version: {27}\n"
        "-  Latest AI Version: {28}\n-  Warning Multiple People: {29}\n-  Warning Estimated Sensor: {30}\n"
        "-  Related scans: {31}\n-  Project ID: {32}\n-  Is Liked: {33}",
        {video_url, dae_url, fbx_url, views, likes, is_author, is_public, is_discovered, project_name, fb_url,
         tw_url, li_url, email_url, iframe_html_code, user_name, title, url, date, description, device, filename,
         fps, videowidth, videoheight, framecount, framerotation, playtime, ai_version, latest_ai_version,
         warning_multiple_people, warning_estimated_sensor_data, std::to_string(related_scans.size()),
         std::to_string(project_id), std::to_string(is_liked)});
}

}  // namespace quorrix
