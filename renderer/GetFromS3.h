#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/import/AssetLoader.h"
#include "engine/import/ModelImporterOptions.h"
#include "engine/net/S3Presigner.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "motion/retarget/ModelListItem.h"
#include "renderer/Stage3dFilestackVideo.h"
#include "renderer/Stage3dInfo.h"
#include "renderer/Stage3dVideoInfo.h"

namespace engine {
class WebRequest;
}

namespace quorrix {

class VideoScreen;

// The renderer's fetcher: gets a scan's animation file and video from the service (three records, the video,
// a presigned object-store link) or from local paths, loads and places the model, and keeps the loaded clip in
// step with the video frame. It reports what it found, and its failures, through its events.
class GetFromS3 final : public engine::Behaviour {
public:
    // The local-path value that means "none given".
    static constexpr const char* kNoPath = "empty";

    // The scene's objects and components that the fetch works on.
    engine::Ref<VideoScreen> videoPlayer;
    engine::Ref<engine::Camera> GroundCamera;
    // The renderer's character list; only each entry's first character is used.
    std::vector<ModelListItem> modelItems;
    engine::Ref<engine::SceneObject> singleModelsComboContainer;
    engine::Ref<engine::SceneObject> manyModelsComboContainer;
    engine::Ref<engine::SceneObject> containerForLoadedInModel;
    engine::Ref<LiveHumanoidReTargetingMultipleTargets> liveHumanoidReTargetingMultipleTargets;
    // Its children are destroyed before each load.
    engine::Ref<engine::SceneObject> _containerTransform;

    // Where the scan comes from: the services and the object store, or local files.
    std::string S3Region = "us-east-1";
    std::string S3BucketVideo;
    std::string S3BucketArchives;
    std::string S3AWSAccessKeyId;
    std::string S3AWSSecretAccessKey;
    // "https://host[:port]" of an S3-compatible store reached path-style; empty for AWS itself.
    std::string S3Endpoint;
    std::string WP_API;
    std::string QrxApi;
    std::string QrxApiKey;
    // Local files given on the command line: both set, or both `kNoPath` for the services.
    std::string fbxPath = kNoPath;
    std::string videoPath = kNoPath;
    // Longest wait for one service request or download, in seconds of wall-clock time.
    double requestTimeoutSeconds = 120.0;

    // How the scene is shown and heard.
    std::uint32_t layerMaskMainCamMaskForRenderingTrick = 0xffffffffu;
    // Of those, the layers the ground camera has already coloured: the main camera only fills their depth.
    std::uint32_t layerMaskMainCamDepthOnlyForRenderingTrick = 0;
    bool bgOff = false;
    std::string DefaultMeshName;
    std::uint16_t audioTrackNum = 0;
    std::uint16_t audioTrackCount = 1;
    bool settingDoRenderingTechniqueForFootLockLook = true;

    // Raised with the video's link to download (false) or its local path to play (true).
    engine::Event<const std::string&, bool> videoFound;
    // Raised once the loaded clip is placed, ready to be posed frame by frame.
    engine::Event<engine::Animation&> animationLoaded;
    // Raised with a message when the fetch cannot go on; without a subscriber the message is logged.
    engine::Event<const std::string&> fetchFailed;

    void StartGettingData(const std::string& sceneId);
    void SetFbxPath(const std::string& path) { fbxPath = path; }
    void SetVideoPath(const std::string& path) { videoPath = path; }
    // Shows only the character of that name (and makes it the default).
    void SetMesh(const std::string& name);
    bool HasMesh(const std::string& name) const;
    // The characters' names, comma-separated (for messages).
    std::string MeshNames() const;
    // When `bgOff` is set, the ground and main cameras stop drawing the layer "video".
    void turnBgOff();
    // Poses the loaded clip at the video's current frame; called before each image.
    void TriggeredUpdate();

    // Longest answers taken: a service record, and a downloaded model or video.
    static constexpr std::size_t kMaxRecordBytes = std::size_t{16} << 20;
    static constexpr std::size_t kMaxDownloadBytes = std::size_t{512} << 20;

    // A GET with the service's two headers (or none), abandoned after `requestTimeoutSeconds` whatever its
    // body does, and refused past `maxBodyBytes`; `out` stays empty when it failed, after the failure is
    // reported.
    engine::Routine Get(std::string url, bool withApiKey, const char* failureLog, std::size_t maxBodyBytes,
                        std::unique_ptr<engine::WebRequest>& out);

    // Cameras and lights, one mesh per node, the asset unloader, clips on a legacy Animation, scale 0.0005.
    static engine::ModelImporterOptions GetAssetLoaderOptions();

    // The share of the video shown at `frame` of `frameCount`: frame / frameCount in [0, 1]; 0 without frames.
    static double Progress(std::int64_t frame, std::uint64_t frameCount);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine SceneInfoRoutine(std::string sceneId);
    engine::Routine VideoInfoRoutine(std::string sceneId);
    engine::Routine SceneLinkRoutine(std::string sceneId);
    engine::Routine WaitRoutine();
    engine::Routine PlacementRoutine();

    void ContinueToDownload(const std::string& link);
    void LoadDownloadedAsset(engine::SceneObject* object, const std::string& error);
    void Sync(bool ownStep);
    void Fail(const std::string& message);
    // The entries' first characters, in catalogue order (absent ones left out).
    std::vector<engine::SceneObject*> FirstCharacters() const;

    engine::Ref<engine::Animation> loadedInAnimation;
    Stage3dInfo thisStage3dInfo;
    Stage3dVideoInfo thisVideoInfo;
    Stage3dFilestackVideo thisFileStackVideo;
    std::string thisFBXSignedLink;
    bool allLoaded = false;
    engine::Ref<engine::SceneObject> _rootGameObject;
    std::unique_ptr<engine::AssetLoader> assetLoader;
    engine::ModelImporterOptions alo;
    bool startedVideo = false;
    std::string lastPlayedAnim;
    bool videoPlayerHasAlreadyPlayed = false;
    std::optional<engine::S3Presigner> _s3Client;
    std::unique_ptr<engine::AudioSource> vAudio;
    bool failed_ = false;
};

}  // namespace quorrix
