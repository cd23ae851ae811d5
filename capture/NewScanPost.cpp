/*
 * Turns the file store's upload answer and the local video path into the record that is posted for
 * a new scan. From derives the handle from the URL and the MIME type from the path, and copies the
 * other values over. ToJson then writes the fields through the shared JSON helper.
 */
#include "capture/NewScanPost.h"

#include <filesystem>
#include <utility>

namespace quorrix {
namespace {

// The search resumes behind the inserted text, so a replacement is not scanned again. `from` must
// not be empty, because an empty string matches at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string ExtensionWithoutDot(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    // "clip.MOV" gives "MOV". A path without an extension gives an empty string, which must skip
    // substr(1) because that would throw.
    return extension.empty() ? extension : extension.substr(1);
}

}  // namespace

NewScanPost::NewScanPost(std::string filenameValue, std::string handleValue, std::string keyValue,
                         std::string mimetypeValue, std::string sizeValue, std::string urlValue)
    : filename(std::move(filenameValue)),
      handle(std::move(handleValue)),
      key(std::move(keyValue)),
      mimetype(std::move(mimetypeValue)),
      size(std::move(sizeValue)),
      url(std::move(urlValue)) {}

NewScanPost NewScanPost::From(const FilestackResponse& response, const std::string& videoPath) {
    return {response.filename, HandleOf(response.url), response.key,
            MimetypeOf(videoPath), std::to_string(response.size), response.url};
}

std::string NewScanPost::HandleOf(const std::string& url) {
    const std::size_t slash = url.rfind('/');
    // ".../abc123" gives "abc123", and a URL ending in "/" gives an empty handle.
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string NewScanPost::UploadTypeOf(const std::string& videoPath) {
    return "video/" + ExtensionWithoutDot(videoPath);
}

std::string NewScanPost::MimetypeOf(const std::string& videoPath) {
    std::string extension = ExtensionWithoutDot(videoPath);
    // "clip.mov" becomes "video/quicktime" and "clip.mp4" stays "video/mp4". A mixed-case "Mov"
    // matches neither call and passes through.
    ReplaceAll(extension, "MOV", "quicktime");
    ReplaceAll(extension, "mov", "quicktime");
    return "video/" + extension;
}

std::string NewScanPost::ToJson() const {
    // The ordered type keeps insertion order, where the default nlohmann type would sort the keys.
    nlohmann::ordered_json json;
    engine::WriteFields(json, *this);
    return json.dump();
}

}  // namespace quorrix
