/*
 * Drives one scan from lookup to a model posed in step with the video. StartGettingData runs two
 * routines side by side: one walks the chain of service requests, or passes local paths through,
 * and sets allLoaded; the other waits for that flag and then loads the model from
 * thisFBXSignedLink. The loaded clip is renamed, frozen and placed a frame later, after which Sync
 * sets its time from the video frame on each update or on request. Fail sets failed_, which ends
 * the waiting.
 */
#include "renderer/GetFromS3.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/PercentEncoding.h"
#include "engine/net/WebRequest.h"
#include "renderer/RenderInputChecks.h"
#include "renderer/RendererLayers.h"
#include "renderer/VideoScreen.h"

namespace quorrix {

namespace {

constexpr std::chrono::seconds kLinkLifetime{120};

std::string ErrorLine(const engine::WebRequest& request) {
    return request.Error() + " - " + std::to_string(request.ResponseCode());
}

}  // namespace

// Frame 30 of 120 gives 0.25 and frame 130 of 120 is capped at 1. The early return covers a zero
// count, which would divide by zero, and negative frame numbers.
double GetFromS3::Progress(std::int64_t frame, std::uint64_t frameCount) {
    if (frameCount == 0 || frame <= 0) return 0.0;
    return std::min(1.0, static_cast<double>(frame) / static_cast<double>(frameCount));
}

void GetFromS3::OnStart() {
    assetLoader = std::make_unique<engine::AssetLoader>();
    alo = GetAssetLoaderOptions();

    vAudio = std::make_unique<engine::AudioSource>();
    if (videoPlayer) {
        videoPlayer->player.SetControlledAudioTrackCount(audioTrackCount);
        videoPlayer->player.started.Subscribe(*this, [this](engine::VideoPlayer&) { startedVideo = true; });
    }

    if (singleModelsComboContainer) singleModelsComboContainer->SetActive(true);
    if (manyModelsComboContainer) manyModelsComboContainer->SetActive(false);

    if (settingDoRenderingTechniqueForFootLockLook) {
        for (engine::SceneObject* container : {singleModelsComboContainer.get(), manyModelsComboContainer.get()}) {
            if (!container) continue;
            glm::vec3 position = container->transform().localPosition();
            position.y = -0.2f;
            container->transform().SetLocalPosition(position);
        }
        if (GroundCamera) GroundCamera->sceneObject().SetActive(true);
        if (engine::Camera* main = engine::Camera::main()) {
            main->clearFlags = engine::CameraClearFlags::Depth;
            main->cullingMask = layerMaskMainCamMaskForRenderingTrick;
            main->depthOnlyMask = layerMaskMainCamDepthOnlyForRenderingTrick;
        }
        // Has to follow the mask assignment above, which would otherwise put the video layer's bit
        // back.
        turnBgOff();
    }

    for (engine::SceneObject* character : FirstCharacters()) character->SetActive(character->name() == DefaultMeshName);
}

std::vector<engine::SceneObject*> GetFromS3::FirstCharacters() const {
    std::vector<engine::SceneObject*> characters;
    for (const ModelListItem& item : modelItems)
        if (!item.modelAnimators.empty() && item.modelAnimators.front())
            characters.push_back(&item.modelAnimators.front()->sceneObject());
    return characters;
}

// Each character is hidden as the loop reaches it and only a match is shown again, so an unknown
// name leaves none visible and DefaultMeshName as it was. LoadDownloadedAsset reads
// DefaultMeshName when it picks the retargeting target, so this has to be called before the model
// loads to affect that choice.
void GetFromS3::SetMesh(const std::string& name) {
    for (engine::SceneObject* character : FirstCharacters()) {
        character->SetActive(false);
        if (character->name() == name) {
            character->SetActive(true);
            DefaultMeshName = name;
        }
    }
}

bool GetFromS3::HasMesh(const std::string& name) const {
    const auto characters = FirstCharacters();
    return std::any_of(characters.begin(), characters.end(),
                       [&](const engine::SceneObject* character) { return character->name() == name; });
}

std::string GetFromS3::MeshNames() const {
    std::string names;
    for (const engine::SceneObject* character : FirstCharacters()) {
        if (!names.empty()) names += ", ";
        names += character->name();
    }
    return names;
}

// Only clears the bit: a mask of 0b1111 with the video layer at 0b0100 becomes 0b1011, and a
// second call changes nothing. Setting bgOff back to false does not bring the layer back.
void GetFromS3::turnBgOff() {
    if (!bgOff) return;
    const std::uint32_t video = RendererLayers::Bit(RendererLayers::kVideo);
    if (GroundCamera) GroundCamera->cullingMask &= ~video;
    if (engine::Camera* main = engine::Camera::main()) main->cullingMask &= ~video;
}

void GetFromS3::Fail(const std::string& message) {
    failed_ = true;
    if (fetchFailed.HasSubscribers()) fetchFailed.Invoke(message);
    else engine::Log::Error(message);
}

// Both routines outlive this call, so the scene id goes in by value; a routine that kept the
// reference could read a destroyed string after its first wait.
void GetFromS3::StartGettingData(const std::string& sceneId) {
    StartRoutine(SceneInfoRoutine(sceneId));
    StartRoutine(WaitRoutine());
}

// Callers test out for null after co_await, since it is filled only on success. Because it is a
// reference, the pointer has to stay alive until the routine ends, which the callers here ensure
// by awaiting from the coroutine that holds it.
engine::Routine GetFromS3::Get(std::string url, bool withApiKey, const char* failureLog, std::size_t maxBodyBytes,
                               std::unique_ptr<engine::WebRequest>& out) {
    auto request = engine::WebRequest::Get(url);
    request->SetMaxBodyBytes(maxBodyBytes);
    if (withApiKey) {
        request->SetRequestHeader("Content-Type", "application/json");
        request->SetRequestHeader("X-Auth", QrxApiKey);
    }
    request->Send();
    const double deadline = engine::Time::unscaledTime() + requestTimeoutSeconds;
    while (!request->IsDone()) {
        if (engine::Time::unscaledTime() > deadline) {
            engine::Log::Error(failureLog);
            Fail("No answer from " + RenderInputChecks::WithoutQuery(url) + " within " +
                 std::to_string(requestTimeoutSeconds) + " s");
            co_return;
        }
        co_await engine::NextFrame{};
    }
    if (request->IsNetworkError() || request->IsHttpError()) {
        engine::Log::Error(failureLog);
        engine::Log::Error(ErrorLine(*request));
        Fail(std::string(failureLog) + ": " + RenderInputChecks::WithoutQuery(url));
        co_return;
    }
    out = std::move(request);
}

engine::Routine GetFromS3::SceneInfoRoutine(std::string sceneId) {
    // A local model skips the export request. thisFBXSignedLink then holds a path instead of a
    // URL, and ContinueToDownload tells the two apart by fbxPath.
    if (fbxPath != kNoPath) {
        co_await engine::NextFrame{};
        thisFBXSignedLink = fbxPath;
        co_await VideoInfoRoutine(sceneId);
        co_return;
    }
    if (QrxApi.empty() || QrxApiKey.empty()) {
        Fail("The service's API base and key are not set (settings render_qrx_api and render_qrx_api_key)");
        co_return;
    }
    const std::string url = QrxApi + "/api/v1/export/" + engine::PercentEncode(sceneId) + "/fbx";
    engine::Log::Info("url: " + url);
    std::unique_ptr<engine::WebRequest> reply;
    co_await Get(url, true, "Error on Qrxapi first call", kMaxRecordBytes, reply);
    if (!reply) co_return;
    if (const engine::Status read = engine::OverwriteFromJson(reply->Text(), thisStage3dInfo); !read) {
        Fail("The service's export record is unreadable: " + read.error());
        co_return;
    }
    engine::Log::Info("retrieved id:" + thisStage3dInfo._id);
    co_await VideoInfoRoutine(sceneId);
}

engine::Routine GetFromS3::VideoInfoRoutine(std::string sceneId) {
    // With local files there is nothing left to look up; setting allLoaded here releases
    // WaitRoutine, and the video's path is announced after the model has loaded.
    if (videoPath != kNoPath) {
        co_await engine::NextFrame{};
        allLoaded = true;
        co_return;
    }
    const std::string url = QrxApi + "/api/v1/scene/" + engine::PercentEncode(sceneId);
    std::unique_ptr<engine::WebRequest> reply;
    co_await Get(url, true, "Error on Qrxapi second call", kMaxRecordBytes, reply);
    if (!reply) co_return;
    if (const engine::Status read = engine::OverwriteFromJson(reply->Text(), thisVideoInfo); !read) {
        Fail("The service's scene record is unreadable: " + read.error());
        co_return;
    }
    // This record's URL is only logged; the link handed to videoFound comes from the web site's
    // answer in SceneLinkRoutine.
    engine::Log::Info("retrieved vidoe url:" + RenderInputChecks::WithoutQuery(thisVideoInfo.file_url));
    co_await SceneLinkRoutine(sceneId);
}

engine::Routine GetFromS3::SceneLinkRoutine(std::string sceneId) {
    if (WP_API.empty()) {
        Fail("The web site's API base is not set (setting render_wp_api)");
        co_return;
    }
    const std::string url = WP_API + "/wp-json/qrxapi/v1/getsceneurl/?pid=" + engine::PercentEncode(sceneId);
    std::unique_ptr<engine::WebRequest> reply;
    co_await Get(url, false, "Error on WP-api third call", kMaxRecordBytes, reply);
    if (!reply) co_return;
    if (!engine::OverwriteFromJson(reply->Text(), thisFileStackVideo) || thisFileStackVideo.url.empty()) {
        Fail("The web site's scene link is unreadable or empty");
        co_return;
    }
    // Announced before the model's link is signed, so a subscriber can start on the video at once,
    // and may have done so when a later step fails.
    videoFound.Invoke(thisFileStackVideo.url, false);

    if (fbxPath == kNoPath) {
        if (S3AWSAccessKeyId.empty() || S3AWSSecretAccessKey.empty() || S3BucketArchives.empty()) {
            Fail("The object store's bucket and credentials are not set (settings render_s3_bucket_archives, "
                 "render_s3_access_key_id, render_s3_secret_access_key)");
            co_return;
        }
        // The client is made once and kept, so credentials or an endpoint changed after the first
        // signing have no effect.
        if (!_s3Client) {
            _s3Client.emplace(S3AWSAccessKeyId, S3AWSSecretAccessKey, S3Region);
            if (!S3Endpoint.empty()) _s3Client->SetEndpoint(S3Endpoint);
        }
        try {
            // For scene 283974 the object key is "283974/stage3d.fbx" in the archives bucket.
            // Signing can throw, and the catch turns that into an ordinary failure, so that
            // WaitRoutine stops instead of waiting on.
            thisFBXSignedLink = _s3Client->PresignGet(S3BucketArchives, sceneId + "/stage3d.fbx", kLinkLifetime,
                                                      std::chrono::system_clock::now());
        } catch (const std::exception& error) {
            Fail(std::string("The object-store link cannot be made: ") + error.what());
            co_return;
        }
        allLoaded = true;
    }
}

engine::Routine GetFromS3::WaitRoutine() {
    // Polls once a frame. Without the failure test a broken request would leave this routine
    // running for good, since the failing paths return without setting allLoaded.
    while (!allLoaded) {
        if (failed_) co_return;
        co_await engine::NextFrame{};
    }
    ContinueToDownload(thisFBXSignedLink);
}

engine::ModelImporterOptions GetFromS3::GetAssetLoaderOptions() {
    engine::ModelImporterOptions options;
    options.importCameras = true;
    options.importLights = true;
    options.addAssetUnloader = true;
    options.combineMeshes = true;
    options.scaleFactor = 0.0005f;
    // The clip set-up takes the clips from the root's legacy Animation component.
    options.useLegacyAnimations = true;
    return options;
}

void GetFromS3::ContinueToDownload(const std::string& link) {
    engine::Log::Info("trying to download: " + RenderInputChecks::WithoutQuery(link));
    auto loaded = [this](const engine::Result<engine::SceneObject*>& object) {
        LoadDownloadedAsset(object.value_or(nullptr), object.error());
    };
    if (fbxPath != kNoPath) {
        const std::string folder = std::filesystem::path(link).parent_path().string();
        assetLoader->LoadFromFileAsync(link, folder, &alo, nullptr, loaded);
        return;
    }
    // The lambda captures nothing and takes its state as parameters, because those are kept in the
    // coroutine's frame while the lambda object itself is gone after this statement; a capture
    // read after the first wait would dangle.
    StartRoutine([](GetFromS3& self, std::string url, engine::AssetLoader::LoadedHandler onLoaded) -> engine::Routine {
        std::unique_ptr<engine::WebRequest> reply;
        co_await self.Get(url, false, "asset download error", kMaxDownloadBytes, reply);
        if (!reply) co_return;
        const auto bytes = reply->Data();
        // The bytes are copied because the reply that owns them is destroyed when this routine
        // ends, which may be before the load has finished.
        self.assetLoader->LoadFromMemoryAsync(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "stage3d.fbx", "",
                                              &self.alo, nullptr, std::move(onLoaded));
    }(*this, link, loaded));
}

void GetFromS3::LoadDownloadedAsset(engine::SceneObject* object, const std::string& error) {
    if (_rootGameObject) engine::SceneObject::Destroy(*_rootGameObject);
    engine::Log::Info("Loaded asset: " + (object ? object->name() : std::string("null")));
    if (!object) {
        engine::Log::Error("asset download error" + error);
        Fail("The scan's model could not be loaded: " + error);
        return;
    }
    _rootGameObject = object;

    if (_containerTransform)
        for (engine::Transform* child : _containerTransform->transform().children()) engine::SceneObject::Destroy(child->sceneObject());
    if (LiveHumanoidReTargetingMultipleTargets* retargeter = liveHumanoidReTargetingMultipleTargets.get()) {
        // The chosen character takes the scan's pose: the loaded model is the retargeter's source.
        for (engine::SceneObject* character : FirstCharacters())
            if (character->name() == DefaultMeshName) retargeter->SetTargetCharacters({character});
        retargeter->SetAnimationSource(*object);
    }
    engine::Log::Info("Finished postLoad");

    engine::Log::Info("TestSetClipOnGenericModel()");
    if (containerForLoadedInModel) {
        engine::Transform& container = containerForLoadedInModel->transform();
        container.SetPosition({0.0f, 0.0f, 0.0f});
        container.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        container.SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    auto* animation = object->GetComponent<engine::Animation>();
    const auto states = animation ? animation->states() : std::vector<engine::AnimationState*>{};
    if (states.empty()) {
        Fail("no animation clip in model " + object->name());
        return;
    }
    // Of several clips the last one is kept: with A, B and C, C is put back as "loadedClip". The
    // shared pointer keeps the clip alive while every state, its own included, is removed.
    std::shared_ptr<engine::AnimationClip> clip = states.back()->clip();
    for (engine::AnimationState* state : states) animation->RemoveClip(state->name());
    clip->name = "loadedClip";
    clip->legacy = false;
    engine::AnimationState& state = animation->AddClip(clip, "loadedClip");
    animation->clip = clip;
    // The video frame alone sets the clip's time: it must not run on by itself between images.
    state.speed = 0.0f;
    loadedInAnimation = animation;
    animation->Play();
    animation->Sample();
    animation->Stop();
    engine::Log::Info("retargeted! " + object->name());
    if (fbxPath != kNoPath) videoFound.Invoke(videoPath, true);
    StartRoutine(PlacementRoutine());
}

engine::Routine GetFromS3::PlacementRoutine() {
    co_await engine::NextFrame{};
    if (!_rootGameObject || !loadedInAnimation) co_return;
    if (containerForLoadedInModel) {
        engine::Transform& container = containerForLoadedInModel->transform();
        // Attached first and moved afterwards: the model goes in while the container has the
        // neutral placement from the load, and then the lift and the half turn move both together.
        _rootGameObject->transform().SetParent(&container, true);
        container.SetPosition({0.0f, 0.0605f, 0.0f});
        container.SetRotation(engine::Transform::FromEuler({0.0f, 180.0f, 0.0f}));
    }
    animationLoaded.Invoke(*loadedInAnimation);
}

void GetFromS3::OnUpdate() { Sync(true); }

void GetFromS3::TriggeredUpdate() { Sync(false); }

// OnUpdate passes true and also routes the audio; TriggeredUpdate passes false and only poses the
// clip, so an image can be posed between updates without touching the tracks.
void GetFromS3::Sync(bool ownStep) {
    if (!videoPlayer) return;
    engine::VideoPlayer& player = videoPlayer->player;
    if (ownStep && player.IsPlaying()) {
        // The tracks are switched off before the chosen one is switched on; in the other order the
        // loop would switch it off again.
        for (std::uint16_t track = 0; track < audioTrackCount; ++track) player.EnableAudioTrack(track, false);
        player.EnableAudioTrack(audioTrackNum, true);
        player.SetTargetAudioSource(audioTrackNum, vAudio.get());
    }
    // The flag latches, so the clip still follows the video's frame after the player has paused or
    // stopped.
    if (player.IsPlaying() || startedVideo) videoPlayerHasAlreadyPlayed = true;
    if (!videoPlayerHasAlreadyPlayed || !loadedInAnimation || !loadedInAnimation->sceneObject().activeInHierarchy()) return;

    const double t = Progress(player.Frame(), player.FrameCount());
    engine::Log::Info("playing perc: " + std::to_string(t));
    engine::Animation& animation = *loadedInAnimation;
    // The name is taken once, when the first state is seen playing, and then kept; until then the
    // method returns below without posing anything.
    if (lastPlayedAnim.empty()) {
        const auto states = animation.states();
        if (!states.empty() && animation.IsPlaying(states.front()->name())) lastPlayedAnim = states.front()->name();
    }
    if (lastPlayedAnim.empty()) return;
    engine::AnimationState* state = animation.GetState(lastPlayedAnim);
    if (!state) return;
    state->SetNormalizedTime(static_cast<float>(t));
    engine::Log::Info("loaded in animation: " + std::to_string(state->normalizedTime()));
    // When nothing is playing, the clip is started just long enough to sample one pose. The time
    // is set again after Play, so that the sample is taken at t even if starting rewinds the
    // state.
    if (!animation.isPlaying()) {
        animation.Play(lastPlayedAnim);
        state->SetNormalizedTime(static_cast<float>(t));
        animation.Sample();
        animation.Stop();
    }
}

}  // namespace quorrix
