#pragma once

#include <string>
#include <tuple>

#include "capture/FilestackResponse.h"
#include "engine/json/JsonRecord.h"

namespace quorrix {

// The create-scene record: where the file store keeps the uploaded video, written as JSON in field order.
struct NewScanPost {
    std::string filename;
    std::string handle;
    std::string key;
    std::string mimetype;
    std::string size;
    std::string url;

    NewScanPost(std::string filenameValue, std::string handleValue, std::string keyValue, std::string mimetypeValue,
                std::string sizeValue, std::string urlValue);
    // The record of a stored upload of the video at videoPath.
    static NewScanPost From(const FilestackResponse& response, const std::string& videoPath);

    // The text after the URL's last "/" (the whole URL without one).
    static std::string HandleOf(const std::string& url);
    // "video/" and the extension without its dot, "MOV" and then "mov" read as "quicktime".
    static std::string MimetypeOf(const std::string& videoPath);
    // "video/" and the extension without its dot, letter case as it stands: the type the upload carries.
    static std::string UploadTypeOf(const std::string& videoPath);

    std::string ToJson() const;

    static constexpr auto JsonFields() {
        using R = NewScanPost;
        return std::make_tuple(engine::JsonField{"filename", &R::filename}, engine::JsonField{"handle", &R::handle},
                               engine::JsonField{"key", &R::key}, engine::JsonField{"mimetype", &R::mimetype},
                               engine::JsonField{"size", &R::size}, engine::JsonField{"url", &R::url});
    }
};

}  // namespace quorrix
