#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/QuorrixAPIRouter.h"
#include "bridge/Version.h"
#include "common/RigType.h"
#include "engine/core/Result.h"
#include "viewer/visualizer/SceneInfoRaw.h"

namespace quorrix {

// The standalone viewer's record of one scan: the service's viewer settings, the id it was opened under
// and the cached animation file. Records live in shared pointers: the hub tells one from another by identity,
// and a download outliving its record ends without a callback.
class SceneInfo : public std::enable_shared_from_this<SceneInfo> {
public:
    using FailureCallback = QuorrixAPIRouter::FailureCallback;
    using ProgressCallback = QuorrixAPIRouter::ProgressCallback;

    static inline const Version Gen3Version{3, 0, 0};

    // Fails on empty text ("Json is not valid, unable to create a Scene Info."), malformed JSON or a value
    // of the wrong type.
    static engine::Result<std::shared_ptr<SceneInfo>> CreateFromJson(const std::string& json);

    // Makes the animation file available as "<id>.fbx" in the temporary cache: at once when it is cached,
    // else downloaded from fbx_url. Exactly one of the callbacks ends it (onFailure may be empty); a failed
    // or partial download leaves no file behind.
    void DownloadContent(QuorrixAPIRouter& router, std::int32_t id, std::function<void()> onComplete,
                         FailureCallback onFailure, ProgressCallback onProgress);

    // Where the animation file of a scan opened under `id` is cached.
    static std::filesystem::path CachePath(std::int32_t id);

    const SceneInfoRaw& data() const { return data_; }
    void SetData(SceneInfoRaw data) { data_ = std::move(data); }
    void SetLikes(std::string likes) { data_.likes = std::move(likes); }
    void SetIsLiked(std::int32_t isLiked) { data_.is_liked = isLiked; }

    std::int32_t Id() const { return id_; }
    const std::string& LocalAnimPath() const { return localAnimPath_; }
    const std::string& LocalVideoPath() const { return localVideoPath_; }
    // The AI version, read once: "v3.1.0" and "3.1.2-beta" are 3.1.x; empty text is 1.0.0.
    const Version& AIVersion() const;
    quorrix::RigType RigType() const {
        return AIVersion() >= Gen3Version ? quorrix::RigType::Gen3 : quorrix::RigType::Gen2;
    }

    const std::string& VideoUrl() const { return data_.video_url; }
    const std::string& FbxUrl() const { return data_.fbx_url; }
    const std::string& Views() const { return data_.views; }
    const std::string& Likes() const { return data_.likes; }
    const std::string& Title() const { return data_.title; }
    const std::string& Username() const { return data_.user_name; }
    const std::string& Url() const { return data_.url; }
    bool IsAuthor() const { return SceneInfoRaw::TextFlag(data_.is_author); }
    bool IsPublic() const { return SceneInfoRaw::TextFlag(data_.is_public); }
    bool IsDiscovered() const { return SceneInfoRaw::TextFlag(data_.is_discovered); }
    bool IsLiked() const { return data_.is_liked == 1; }
    bool WarningMultiplePeople() const { return SceneInfoRaw::TextFlag(data_.warning_multiple_people); }
    bool WarningEstimatedSensor() const { return SceneInfoRaw::TextFlag(data_.warning_estimated_sensor_data); }

    std::string ToString() const;

private:
    SceneInfoRaw data_;
    std::string localVideoPath_;
    std::string localAnimPath_;
    mutable std::optional<Version> aiVersion_;
    std::int32_t id_ = 0;
};

}  // namespace quorrix
