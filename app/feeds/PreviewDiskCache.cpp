/*
 * Stores preview bytes on disk by scan id and decides when a stored file may stand in for a
 * download. A loader asks NeedsDownload first, then either calls Read or fetches DownloadLink and
 * passes the bytes to Write. File errors are not thrown by these checks and writes: they come back
 * as "download again" or false.
 */
#include "app/feeds/PreviewDiskCache.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/storage/AppFolders.h"
#include "engine/storage/Settings.h"

namespace quorrix {
namespace {

// A 9-byte file is fetched again, a 10-byte one is kept.
constexpr std::uintmax_t kSmallestPreview = 10;

std::string CdnMarker() { return engine::Settings::GetOr("preview_cdn_marker", "imgcdn"); }

}  // namespace

std::filesystem::path PreviewDiskCache::PathOf(int scanId) {
    return engine::AppFolders::TemporaryCache() / (std::to_string(scanId) + ".jpg");
}

bool PreviewDiskCache::NeedsDownload(const std::filesystem::path& path, const std::string& cachedLink,
                                     const std::string& previewLink) {
    std::error_code error;
    // A directory at this path, or one that cannot be queried, counts as missing too.
    if (!std::filesystem::is_regular_file(path, error)) return true;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size < kSmallestPreview) return true;
    const std::string marker = CdnMarker();
    // Only a move towards the marker counts: the old link lacks it and the new one has it. An
    // empty cachedLink counts as lacking it; the opposite move keeps the file.
    return !marker.empty() && cachedLink.find(marker) == std::string::npos &&
           previewLink.find(marker) != std::string::npos;
}

std::optional<std::vector<std::uint8_t>> PreviewDiskCache::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector; nullopt means it could not be opened.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool PreviewDiskCache::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code error;
    // A failure here is not checked, since opening the partial file then fails and is caught
    // below.
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path partial = path;
    // "7.jpg" is written as "7.jpg.partial" in the same folder, so the rename does not cross file
    // systems.
    partial += ".partial";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Stream errors stick, so this one test also catches a failed open or write.
        if (!out.flush()) {
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    // Replaces an older preview of the same scan.
    std::filesystem::rename(partial, path, error);
    if (!error) return true;
    std::filesystem::remove(partial, error);
    return false;
}

std::string PreviewDiskCache::DownloadLink(const std::string& previewLink) {
    std::string link = previewLink;
    // Every backslash goes, so "a\/b" becomes "a/b".
    std::erase(link, '\\');
    return link;
}

}  // namespace quorrix
