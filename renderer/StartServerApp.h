#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "renderer/CommandParams.h"
#include "renderer/RenderLock.h"

namespace quorrix {

class GetFromS3;
class Screenshooter;
class VideoScreen;

// Drives the renderer: reads the command line, builds the floor grid and the framed video screen, waits for
// the scan's animation and video, then writes one image per video frame, stepping the video after each image,
// and at the end runs the script that turns the images into a video and quits with the script's status.
// Every failure ends the program with a message and a non-zero status.
class StartServerApp final : public engine::Behaviour {
public:
    // Exit statuses besides the script's own.
    static constexpr int kFailed = 1;
    static constexpr int kUsageError = 2;

    // The scene's screen objects; the frame is built around them.
    engine::Ref<VideoScreen> videoPlayer;
    engine::Ref<engine::SceneObject> videoScreenFront;
    engine::Ref<engine::SceneObject> ScreenBack;
    // Found by its name at start.
    engine::Ref<engine::SceneObject> screenShadow;
    // Taken from the scene's colours at start.
    glm::vec4 frameColor{1.0f};

    // How the render runs.
    int CaptureFrameRate = 30;
    // The script that turns the images into a video; it is run directly, with no terminal program or shell.
    std::filesystem::path videoScript;
    float borderSize = 30.0f;
    float groundDistance = 0.35f;
    float videoScale = 300.0f;
    std::vector<std::string> arguments;
    // The renderer's application data folder (images below it, the script runs in its parent).
    std::filesystem::path dataFolder;
    // Wall-clock seconds allowed from start until the animation and the video are both loaded.
    double loadTimeoutSeconds = 600.0;
    // Asked while the video script runs: once true, the script and what it started are ended.
    std::function<bool()> closeRequested;

    // The program's exit status once the frame loop has quit.
    int exitStatus() const { return exitStatus_; }

    // Sizes the screen to the video (w x h pixels) and builds its four-bar frame.
    void GenerateFrame(float width, float height);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool ReadCommandLine();
    // What the fetcher's events start.
    void StartLoadingVideo(const std::string& url, bool fromPath);
    void FinishedLoadingAnimation(engine::Animation& animation);
    // Ends the program: logs the message and quits with the status.
    void Fail(const std::string& message, int status = kFailed);
    void CheckAndContinuePlaying();
    void OnNewFrame();
    void VideoEndReached();
    void Finish(int status);

    engine::Routine SizeRoutine(int width, int height);
    engine::Routine PlayRoutine(std::string url);
    engine::Routine DownloadRoutine(std::string url);

    engine::Ref<engine::SceneObject> SceneController;
    engine::Ref<GetFromS3> s3controller;
    engine::Ref<Screenshooter> screenshooter;
    bool isVideoLoaded = false;
    bool isAnimationLoaded = false;
    bool isFrameLoaded = false;
    engine::Ref<engine::Animation> loadedAnimation;
    long startFrame = -1;
    int captureCount = 0;
    CommandParams gotParams;
    int exitStatus_ = 0;
    bool finished_ = false;
    double loadDeadline_ = 0;
    std::filesystem::path downloadedVideo_;
    // Held for the whole run: a second render of the same scan would share its images folder.
    std::optional<RenderLock> lock_;
};

}  // namespace quorrix
