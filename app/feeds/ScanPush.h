#pragma once

#include <optional>
#include <string>

namespace quorrix {

// What the feeds read of a push message: its type text and the scan it is about. Field names are the push's
// data keys.
struct ScanPush {
    enum class Type { NeedPayUpload, NeedPayDownload, SceneFailed, PreviewIsReady, UploadCompleted, Other };

    std::string type_v3;
    std::string scan_id;
    std::string quorrix_url;
    std::string preview_img;

    // Matched exactly and case-sensitively; every other text is Other.
    Type GetType() const;
    // The scan id as a whole number; nothing when it is not one.
    std::optional<int> ScanId() const;
};

}  // namespace quorrix
