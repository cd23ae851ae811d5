/*
 * Runs one render from the command line to a checked video. Startup reads the options, locks the
 * scan and subscribes to the fetcher and the player before it asks for data. Video and animation
 * load independently, and whichever is ready last starts the playback. From then on each video
 * frame updates the pose, requests one image and allows the next step. At the end the images are
 * flushed, the video script runs and its result is decoded and counted. A failure at any of these
 * stages goes through Fail, which ends the frame loop.
 */
#include "renderer/StartServerApp.h"

#include <malloc.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/os/ProcessLauncher.h"
#include "engine/video/VideoDecoder.h"
#include "engine/runtime/FrameLoop.h"
#include "renderer/ColorControls.h"
#include "renderer/GeometryGenerator.h"
#include "renderer/GetFromS3.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveObject.h"
#include "renderer/RenderInputChecks.h"
#include "renderer/RendererFolders.h"
#include "renderer/RendererLayers.h"
#include "renderer/SceneLookup.h"
#include "renderer/Screenshooter.h"
#include "renderer/TemporaryFile.h"
#include "renderer/VideoScreen.h"

namespace quorrix {

namespace {

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// ffmpeg can exit 0 and leave an unplayable file (a full disk while it writes the trailer): the video is
// taken only once it decodes to one frame per image.
engine::Status CheckVideo(const std::filesystem::path& video, int imageCount) {
    auto decoder = engine::VideoDecoder::Open(video.string(), "");
    if (!decoder) return engine::Fail(video.string() + " cannot be opened: " + decoder.error());
    int frames = 0;
    for (;;) {
        // There are three outcomes: an error, false at the end of the video, or true for one more
        // frame. With 300 images, a file that stops cleanly after 299 frames is still rejected
        // below.
        const engine::Result<bool> decoded = (*decoder)->DecodeNext();
        if (!decoded) return engine::Fail(video.string() + " cannot be decoded: " + decoded.error());
        if (!*decoded) break;
        ++frames;
    }
    if (frames != imageCount)
        return engine::Fail(video.string() + " holds " + std::to_string(frames) + " frames, not the " +
                            std::to_string(imageCount) + " images");
    return {};
}

void Place(engine::SceneObject* object, glm::vec3 position, glm::vec3 euler, glm::vec3 scale) {
    // Scene objects may be absent, such as a shadow object that the lookup did not find.
    if (!object) return;
    engine::Transform& t = object->transform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(euler);
    t.SetLocalScale(scale);
}

}  // namespace

void StartServerApp::OnStart() {
    if (dataFolder.empty()) dataFolder = RendererFolders::Data();
    // OnUpdate compares this with the same unscaled clock until both parts are loaded.
    loadDeadline_ = engine::Time::unscaledTime() + loadTimeoutSeconds;

    SceneController = SceneLookup::Find("SceneController");
    if (SceneController) {
        if (auto* colours = SceneController->GetComponent<ColorControls>()) {
            // Kept for GenerateFrame, which colours the border bars with it once the video size is
            // known.
            frameColor = colours->GetFrameColor();
            colours->SetGroundColor();
        }
        if (auto* grid = SceneController->GetComponent<GeometryGenerator>()) grid->GenerateGrid();
        s3controller = SceneController->GetComponent<GetFromS3>();
    }
    screenshooter = GetComponent<Screenshooter>();
    // Later methods use these three without a null check, so the run must stop here if one is
    // missing.
    if (!s3controller || !screenshooter || !videoPlayer) {
        Fail("The renderer scene lacks its fetcher, image writer or video player");
        return;
    }

    gotParams = CommandParams{};
    // Defaults go in before the command line is read, so that options can replace them.
    gotParams.meshName = s3controller->DefaultMeshName;
    // For a data folder "/d/renderer/data" this ends up as "/d/renderer/files/" once
    // ReadCommandLine has normalised it.
    gotParams.saveFilePath = dataFolder.string() + "/../files/";
    engine::Log::Info("save file path: " + gotParams.saveFilePath);
    // ReadCommandLine has already reported the failure. The lock comes after it because the lock's
    // path is built from the checked scan id.
    if (!ReadCommandLine()) return;
    // Beside the images folder that the image writer names the same way.
    auto lock =
        RenderLock::Take(dataFolder / "Data" / RenderInputChecks::FileNamePart(gotParams.sceneId) / "render.lock");
    if (!lock) {
        Fail("Scan " + gotParams.sceneId + " is already rendering in another renderer (" + lock.error() +
             "); run again once it is done");
        return;
    }
    // Moved into a member so that the lock outlives this method; the local one would let go on
    // return.
    lock_.emplace(std::move(*lock));

    screenshooter->sceneId = gotParams.sceneId;
    screenshooter->dataFolder = dataFolder;
    // All subscriptions are made before StartGettingData below, so no event of the fetch can come
    // before its handler.
    screenshooter->captureFailed.Subscribe(*this, [this](const std::string& message) { Fail(message); });
    s3controller->videoFound.Subscribe(
        *this, [this](const std::string& url, bool fromPath) { StartLoadingVideo(url, fromPath); });
    s3controller->animationLoaded.Subscribe(
        *this, [this](engine::Animation& animation) { FinishedLoadingAnimation(animation); });
    s3controller->fetchFailed.Subscribe(*this, [this](const std::string& message) { Fail(message); });

    engine::VideoPlayer& player = videoPlayer->player;
    player.loopPointReached.Subscribe(*this, [this](engine::VideoPlayer&) { VideoEndReached(); });
    player.SetSendFrameReadyEvents(true);
    player.frameReady.Subscribe(*this, [this](engine::VideoPlayer&, std::int64_t) { OnNewFrame(); });
    player.errorReceived.Subscribe(*this, 
        [this](engine::VideoPlayer&, const std::string& error) { Fail("The video cannot be played: " + error); });

    screenShadow = SceneLookup::Find("ShadowCast");
    s3controller->StartGettingData(gotParams.sceneId);
}

// Applies each option to gotParams and copies those the fetcher needs, then checks the combined
// result. Returns false after calling Fail, so the caller only has to stop.
bool StartServerApp::ReadCommandLine() {
    GetFromS3& fetcher = *s3controller;
    for (const CommandOption& option : CommandParams::Scan(arguments)) {
        gotParams.Apply(option);
        const std::string& name = option.name;
        const std::string& value = option.value;
        if (CommandParams::IsSecretOption(name))
            engine::Log::Warning("The option " + name +
                                 " shows its secret to every user of this machine; set it in the environment or in "
                                 "the settings file instead");
        if (name == "-s3acceskey") fetcher.S3AWSAccessKeyId = value;
        else if (name == "-s3secretkey") fetcher.S3AWSSecretAccessKey = value;
        else if (name == "-qrxapikey") fetcher.QrxApiKey = value;
        else if (name == "-meshName") {
            fetcher.DefaultMeshName = value;
            fetcher.SetMesh(value);
        } else if (name == "-videoPath") fetcher.SetVideoPath(value);
        else if (name == "-bgOff") {
            // Reads the parsed flag instead of the option's text, so it depends on Apply having
            // run first.
            fetcher.bgOff = gotParams.turnBackgoundOff;
            fetcher.turnBgOff();
        } else if (name == "-qrxapi") fetcher.QrxApi = value;
        else if (name == "-wpapi") fetcher.WP_API = value;
        else if (name == "-fbxPath") fetcher.SetFbxPath(value);
        else if (name == "-s3videobucket") fetcher.S3BucketVideo = value;
        else if (name == "-s3region") fetcher.S3Region = value;
        else if (name == "-s3fbxbucket") fetcher.S3BucketArchives = value;
    }
    engine::Log::Info("got all params: " + gotParams.meshName);

    if (!RenderInputChecks::IsSceneId(gotParams.sceneId)) {
        Fail("The scan id (-sceneId) must be 1 to 20 digits", kUsageError);
        return false;
    }
    // Tested before the ending so that each mistake gets its own message: "a/b.mp4" fails here,
    // "clip.mov" at the next check.
    if (!RenderInputChecks::IsBareFileName(gotParams.saveFileName)) {
        Fail("The video name (-saveFileName) must be a plain file name: letters, digits, '.', '_' and '-'",
             kUsageError);
        return false;
    }
    if (!RenderInputChecks::IsVideoFileName(gotParams.saveFileName)) {
        Fail("The video name (-saveFileName) must end in .mp4, the kind of video the script makes", kUsageError);
        return false;
    }
    if (gotParams.saveFilePath.empty()) {
        Fail("The video folder (-saveFilePath) is empty", kUsageError);
        return false;
    }
    // Absolute, so that the script can never read it as an option.
    gotParams.saveFilePath = std::filesystem::absolute(gotParams.saveFilePath).lexically_normal().string();
    // The two comparisons differ exactly when one path is given and the other is not.
    if ((fetcher.fbxPath == GetFromS3::kNoPath) != (fetcher.videoPath == GetFromS3::kNoPath)) {
        Fail("-fbxPath and -videoPath go together: give both to render local files, or neither to fetch the scan "
             "from the service",
             kUsageError);
        return false;
    }
    // Checked after the loop, so it covers the default name as well as one given by -meshName.
    if (!fetcher.HasMesh(fetcher.DefaultMeshName)) {
        Fail("No character is named \"" + fetcher.DefaultMeshName + "\" (-meshName); the characters are: " +
                 fetcher.MeshNames(),
             kUsageError);
        return false;
    }
    return true;
}

// The routines overlap: SizeRoutine polls the player while the other one gets it prepared. For a
// download that happens only after the file is saved.
void StartServerApp::StartLoadingVideo(const std::string& url, bool fromPath) {
    // The source is set before the size is read, so the player is prepared on it.
    if (fromPath) StartRoutine(PlayRoutine(url));
    else StartRoutine(DownloadRoutine(url));
    StartRoutine(SizeRoutine(0, 0));
}

// Zero for either size means the video's own size is used; both must be nonzero to replace it.
engine::Routine StartServerApp::SizeRoutine(int width, int height) {
    engine::VideoPlayer& player = videoPlayer->player;
    while (!player.IsPrepared()) co_await engine::NextFrame{};
    int w = player.Width();
    int h = player.Height();
    if (width != 0 && height != 0) {
        w = width;
        h = height;
    }
    // Set before CheckAndContinuePlaying, which would otherwise return even with the animation
    // ready.
    isVideoLoaded = true;
    GenerateFrame(static_cast<float>(w), static_cast<float>(h));
    CheckAndContinuePlaying();
}

engine::Routine StartServerApp::PlayRoutine(std::string url) {
    engine::VideoPlayer& player = videoPlayer->player;
    player.SetUrl(url);
    player.Prepare();
    while (!player.IsPrepared()) co_await engine::NextFrame{};
    // Allows the first StepForward in OnUpdate; later ones are allowed by OnNewFrame.
    isFrameLoaded = true;
    player.Play();
}

engine::Routine StartServerApp::DownloadRoutine(std::string url) {
    std::unique_ptr<engine::WebRequest> request;
    co_await s3controller->Get(url, false, "The scan's video could not be downloaded", GetFromS3::kMaxDownloadBytes,
                               request);
    // Without a request no video is prepared, so the load deadline in OnUpdate still bounds the
    // run.
    if (!request) co_return;
    // A private file of this run: parallel renders never share it.
    auto saved = TemporaryFile::Write(dataFolder.parent_path(), "movie-", ".webm", request->Data());
    if (!saved) {
        Fail("The scan's video could not be saved: " + saved.error());
        co_return;
    }
    // Remembered so that OnDestroy can remove the file; until then the player can read from it.
    downloadedVideo_ = *saved;
    StartRoutine(PlayRoutine(downloadedVideo_.string()));
}

void StartServerApp::FinishedLoadingAnimation(engine::Animation& animation) {
    loadedAnimation = &animation;
    isAnimationLoaded = true;
    CheckAndContinuePlaying();
}

// Both loading paths call this. If the video comes first, its call returns here and the
// animation's call goes on, or the other way round.
void StartServerApp::CheckAndContinuePlaying() {
    engine::Log::Info("checking if everythign is loaded: vid: " + TrueFalse(isVideoLoaded) +
                      " anim: " + TrueFalse(isAnimationLoaded));
    if (!isVideoLoaded || !isAnimationLoaded || finished_) return;
    engine::Time::SetCaptureFramerate(CaptureFrameRate);
    // The base that capture subtracts from the frame count in its log line.
    startFrame = engine::Time::frameCount();
    if (loadedAnimation) loadedAnimation->Play();
}

void StartServerApp::OnUpdate() {
    if (finished_) return;
    // The deadline covers loading only; a long render is not cut off by it.
    if (!(isVideoLoaded && isAnimationLoaded) && engine::Time::unscaledTime() > loadDeadline_) {
        Fail("The scan's animation and video were not loaded within " + std::to_string(loadTimeoutSeconds) + " s");
        return;
    }
    if (isAnimationLoaded && isVideoLoaded && isFrameLoaded) {
        // Cleared before the step: if the player raised frameReady inside StepForward, clearing it
        // afterwards would wipe out the permission set by OnNewFrame and stall the render.
        isFrameLoaded = false;
        videoPlayer->player.StepForward();
    }
}

// Handles one video frame. The springs and the fetcher are updated before the capture is
// requested, and the picture is taken at the end of this same frame, so it shows the new pose.
void StartServerApp::OnNewFrame() {
    if (finished_) return;
    if (!loadedAnimation) {
        Fail("A video frame came without a loaded animation to pose");
        return;
    }
    // One spring step per image, so that hair swings with the scan's motion frame by frame.
    for (const auto& springs : screenshooter->allDynamicBones)
        if (springs) springs->SetToUpdate();
    s3controller->TriggeredUpdate();
    // The count serves as the image number here and is raised only afterwards, so it ends as the
    // number of images requested.
    screenshooter->capture(loadedAnimation->sceneObject().name(), 0, static_cast<int>(startFrame), captureCount);
    isFrameLoaded = true;
    ++captureCount;
}

// Turns the images into the video. The steps depend on their order: files complete, memory
// released, script run, result checked.
void StartServerApp::VideoEndReached() {
    if (finished_) return;
    engine::Log::Info("video end reached!" + videoScript.string());
    if (captureCount == 0) {
        Fail("The video has no frames to render");
        return;
    }
    // The script must not start while workers are still writing images.
    if (const engine::Status written = screenshooter->FinishWriting(); !written) {
        Fail(written.error());
        return;
    }
    // The video script's encoder needs the memory that the last images, the decoder and the pictures held.
    videoPlayer->player.Stop();
    videoPlayer->ReleasePictures();
    // Freed blocks can stay in the C library's heap; this returns what it can to the system before
    // the script starts.
    malloc_trim(0);
    const engine::Result<engine::ProcessResult> result = engine::ProcessLauncher::Run(
        videoScript.string(), {gotParams.sceneId, gotParams.saveFileName, gotParams.saveFilePath},
        dataFolder.parent_path(), closeRequested);
    // Tested before the script's result, so that a stop request is reported as an interruption and
    // not as a script failure.
    if (closeRequested && closeRequested()) {
        Fail("Interrupted while the video was being made");
        return;
    }
    if (!result) {
        Fail("The video script could not be started: " + result.error());
        return;
    }
    if (result->exitStatus != 0) {
        // The script's own status becomes the exit status of the renderer.
        Fail("The video script failed with status " + std::to_string(result->exitStatus) + ": " + result->outputTail,
             result->exitStatus);
        return;
    }
    // The same folder and name that were passed to the script.
    const std::filesystem::path video = std::filesystem::path(gotParams.saveFilePath) / gotParams.saveFileName;
    if (const engine::Status checked = CheckVideo(video, captureCount); !checked) {
        Fail("The video script reported success, but the video is not whole: " + checked.error());
        return;
    }
    engine::Log::Info("Rendered " + std::to_string(captureCount) + " images into " + video.string());
    Finish(0);
}

// The first failure wins: once the run is finished, later messages are neither logged nor able to
// change the exit status.
void StartServerApp::Fail(const std::string& message, int status) {
    if (finished_) return;
    engine::Log::Error(message);
    Finish(status);
}

void StartServerApp::Finish(int status) {
    // The frame, update and end handlers test this flag, so events that still arrive before the
    // loop stops do nothing.
    finished_ = true;
    exitStatus_ = status;
    engine::FrameLoop::Quit();
}

void StartServerApp::OnDestroy() {
    std::error_code ignored;
    // Removes the downloaded video after success and failure alike; a local video never sets this
    // path and is left alone.
    if (!downloadedVideo_.empty()) std::filesystem::remove(downloadedVideo_, ignored);
}

// Lays out the screen, its back, its shadow and four border bars from the video's pixel size.
// Dividing by videoScale turns pixels into scene units: 1920 by 1080 at scale 100 gives 19.2 by
// 10.8. With a ground distance of 1 the centre is at height 6.4 and the lower edge at 1.
void StartServerApp::GenerateFrame(float width, float height) {
    const float w = width;
    const float h = height;
    const float V = videoScale;
    const float B = borderSize;
    const float G = groundDistance;

    Place(videoScreenFront.get(), {0.0f, G + h / (2 * V), 0.0f}, {0.0f, 180.0f, 0.0f}, {w / V, h / V, 1.0f});
    if (!videoScreenFront) return;
    const engine::Transform& front = videoScreenFront->transform();
    const glm::vec3 frontPosition = front.localPosition();
    const glm::vec3 frontEuler = front.localEulerAngles();
    // The small offset keeps the back from lying in the same plane as the front, and its zero turn
    // about y makes it face the other way.
    Place(ScreenBack.get(), {frontPosition.x, frontPosition.y, -0.001f}, {frontEuler.x, 0.0f, frontEuler.z},
          front.localScale());
    Place(screenShadow.get(), {frontPosition.x, frontPosition.y, -0.001f}, frontEuler, front.localScale());

    struct Bar {
        const char* name;
        glm::vec3 scale;
        glm::vec3 position;
    };
    // Each bar is one border longer than its side and shifted by half a border, so each covers one
    // corner and none overlap. With w 1920, B 10 and V 100, FrameRight is centred at x -9.65 and
    // spans -9.7 to -9.6, where the screen ends. FrameDown spans -9.6 to 9.7 and so fills the
    // corner below FrameLeft. A negative scale mirrors the cube without changing its extent.
    const Bar bars[] = {
        {"FrameRight", {B / V, (B + h) / V, 0.001f}, {-(w + B) / (2 * V), G + (h - B) / (2 * V), 0.0f}},
        {"FrameDown", {-(B + w) / V, B / V, 0.001f}, {B / (2 * V), G - B / (2 * V), 0.0f}},
        {"FrameLeft", {B / V, (B + h) / V, 0.001f}, {(w + B) / (2 * V), G + (h + B) / (2 * V), 0.0f}},
        {"FrameUp", {-(B + w) / V, B / V, 0.001f}, {-B / (2 * V), G + h / V + B / (2 * V), 0.0f}},
    };
    engine::SceneObject* container = SceneLookup::Find("ScreenContainer");
    for (const Bar& bar : bars) {
        engine::SceneObject& cube = engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, bar.name, frameColor);
        // The parent is set first, so the local scale and position below are relative to the
        // container. Without a container the bars stay where Create put them in the hierarchy.
        if (container) cube.transform().SetParent(&container->transform(), true);
        cube.transform().SetLocalScale(bar.scale);
        cube.transform().SetLocalPosition(bar.position);
        cube.SetLayer(RendererLayers::kVideo);
        // Like the screen they frame, they would shade only the floor behind it.
        cube.GetComponent<engine::MeshRenderer>()->castShadows = false;
    }
}

}  // namespace quorrix
