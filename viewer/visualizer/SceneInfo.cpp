/*
 * Turns the service's reply into a shared record and brings its animation file into the temporary
 * cache. CreateFromJson comes first, and DownloadContent then sets the id and, on success, the
 * local path, before it reports completion. The cache is keyed by the scan's id alone, so a file
 * found there ends the work without any request.
 */
#include "viewer/visualizer/SceneInfo.h"

#include "common/DebugHandler.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/AtomicFile.h"

namespace quorrix {
namespace {

ErrorResponse Failure(std::string message) {
    ErrorResponse error;
    error.message = std::move(message);
    return error;
}

}  // namespace

engine::Result<std::shared_ptr<SceneInfo>> SceneInfo::CreateFromJson(const std::string& json) {
    if (json.empty()) {
        constexpr const char* invalid = "Json is not valid, unable to create a Scene Info.";
        DebugHandler::Error(invalid, DebugLevel::DevelopmentBuild);
        return engine::Fail(invalid);
    }
    engine::Result<SceneInfoRaw> raw = engine::FromJson<SceneInfoRaw>(json);
    if (!raw) return engine::Fail("The scan record cannot be read: " + raw.error());
    auto scan = std::make_shared<SceneInfo>();
    scan->data_ = std::move(*raw);
    return scan;
}

std::filesystem::path SceneInfo::CachePath(std::int32_t id) {
    return engine::AppFolders::TemporaryCache() / (std::to_string(id) + ".fbx");
}

void SceneInfo::DownloadContent(QuorrixAPIRouter& router, std::int32_t id, std::function<void()> onComplete,
                                FailureCallback onFailure, ProgressCallback onProgress) {
    const auto fail = [&onFailure](std::string message) {
        if (onFailure) onFailure(Failure(std::move(message)));
    };
    // Tests for a video or an animation link. A record with a video alone passes, but unless its
    // file is cached it fails at the link check below, because its empty fbx_url has no https
    // prefix.
    if (!data_) {
        DebugHandler::Warning("Scene does not have valid data", DebugLevel::DevelopmentBuild);
        return fail("The scan has neither a video nor an animation file.");
    }
    id_ = id;
    const std::filesystem::path path = CachePath(id);
    // With an error code the file test does not throw; a path that cannot be examined counts as
    // not cached and is downloaded.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        localAnimPath_ = path.string();
        if (onComplete) onComplete();
        return;
    }
    // The link comes from the service's reply; only a secure download of it is made.
    if (!data_.fbx_url.starts_with("https://")) return fail("The scan's animation file has no https link.");
    // onFailure is copied because both the router and the completion callback need it, while
    // onProgress has one user and is moved.
    router.DownloadRequest(
        data_.fbx_url, std::move(onProgress), onFailure,
        [self = weak_from_this(), path, onComplete = std::move(onComplete), onFailure](const engine::WebRequest& response) {
            const std::shared_ptr<SceneInfo> scan = self.lock();
            if (!scan) return;
            const std::span<const std::uint8_t> body = response.Data();
            if (body.empty()) {
                if (onFailure) onFailure(Failure("The scan's animation file is empty."));
                return;
            }
            // Whole or not at all: a later open takes any file under this name as the scan's animation.
            const std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
            if (!engine::WriteFileAtomically(path, bytes)) {
                if (onFailure) onFailure(Failure("The scan's animation file cannot be written to the cache."));
                return;
            }
            // Set before onComplete runs, so the callback can already read LocalAnimPath().
            scan->localAnimPath_ = path.string();
            if (onComplete) onComplete();
        });
}

// Parsed on the first call and kept, which is why the member is mutable. An empty text gives
// 1.0.0, which is below Gen3Version (3.0.0), so RigType() answers Gen2 for it.
const Version& SceneInfo::AIVersion() const {
    if (!aiVersion_)
        aiVersion_ = data_.ai_version.empty() ? Version{1, 0, 0} : Version::FromAIVersionText(data_.ai_version);
    return *aiVersion_;
}

std::string SceneInfo::ToString() const {
    return DebugHandler::Format("Scene:\n-  ID: {0}\n-  Video Path: {1}\n-  Animation Path: {2}\n{3}",
                                {std::to_string(id_), localVideoPath_, localAnimPath_, data_.ToString()});
}

}  // namespace quorrix
