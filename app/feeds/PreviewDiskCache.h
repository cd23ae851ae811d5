#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorrix {

// The preview images kept between runs: one file per scan id, "<id>.jpg" in the temporary cache folder,
// holding the bytes of the last preview downloaded for that scan.
class PreviewDiskCache {
public:
    static std::filesystem::path PathOf(int scanId);
    // The file is missing or shorter than 10 bytes, or the link moved to the image service (its host holds
    // the setting preview_cdn_marker) since the image in memory was fetched.
    static bool NeedsDownload(const std::filesystem::path& path, const std::string& cachedLink,
                              const std::string& previewLink);
    static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path);
    // Through a temporary file and a rename, so a reader never sees half a preview.
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // The link as the service writes it, with its escaping backslashes removed.
    static std::string DownloadLink(const std::string& previewLink);
};

}  // namespace quorrix
