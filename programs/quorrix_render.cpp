// The command-line renderer: renders a scan (from the service, or a local FBX and video) to one image per video
// frame and turns them into a video. Needs no display: it draws off-screen through EGL.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WholeNumber.h"
#include "engine/render/Display.h"
#include "engine/runtime/CloseSignals.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Settings.h"
#include "engine/video/VideoPlayer.h"
#include "motion/demo/DemoScan.h"
#include "renderer/StartServerApp.h"
#include "scenes/renderer/RendererScene.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* usage =
    "Usage: quorrix-render [options]\n"
    "Renders a scan to one image per video frame, then runs framesToVideo.sh to make the video.\n"
    "  -fbxPath FILE        the scan's animation file; with -videoPath, renders local files\n"
    "  -videoPath FILE      the scan's video; with -fbxPath\n"
    "  -sceneId ID          the scan to fetch from the service (digits; default 283974)\n"
    "  -meshName NAME       the character to show\n"
    "  -bgOff true|True     leave the video screen out of the images\n"
    "  -saveFileName NAME   the video's file name (default render.mp4)\n"
    "  -saveFilePath DIR    the video's folder (default <renderer folder>/files/)\n"
    "  -qrxapi URL -wpapi URL -s3region R -s3fbxbucket B -s3videobucket B\n"
    "                       service bases, object-store region and buckets\n"
    "  -qrxapikey K -s3acceskey K -s3secretkey K\n"
    "                       secrets: prefer the environment (QUORRIX_RENDER_QRX_API_KEY,\n"
    "                       QUORRIX_RENDER_S3_ACCESS_KEY_ID, QUORRIX_RENDER_S3_SECRET_ACCESS_KEY) or\n"
    "                       the 0600 settings file, since every user can read a program's arguments\n"
    "  --help               show this list\n"
    "Settings (environment QUORRIX_<KEY> or the settings file): render_width, render_height (default\n"
    "1920 x 1080), render_qrx_api, render_wp_api, render_s3_region, render_s3_bucket_archives,\n"
    "render_s3_endpoint, render_mesh_name, render_video_script, ca_bundle.\n";

// Reads a side of the image in pixels, from 16 to 8192 with both ends allowed. An unset setting
// takes the same path, since its fallback is turned into text and parsed back: 1080 becomes "1080"
// and then 1080 again. A value such as 15 or "wide" logs a warning and gives the fallback, so a
// bad setting does not stop the render.
int SizeSetting(const char* key, int fallback) {
    const std::optional<int> value =
        engine::ParseWholeNumber<int>(engine::Settings::GetOr(key, std::to_string(fallback)));
    if (value && *value >= 16 && *value <= 8192) return *value;
    engine::Log::Warning(std::string("The setting ") + key + " must be a size from 16 to 8192; using " +
                         std::to_string(fallback));
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is looked for in every position before anything is set up, so it needs neither a
    // display nor a scan. This loop examines no other argument and refuses none.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
    engine::CloseSignals::Install();
    engine::Runtime runtime;

    std::unique_ptr<engine::Display> display;
    try {
        engine::DisplayOptions options;
        options.width = SizeSetting("render_width", 1920);
        options.height = SizeSetting("render_height", 1080);
        options.title = "quorrix-render";
        // Fixed here and not offered as an option, so that a render behaves the same with or
        // without a screen.
        options.headless = true;
        // Each image is read back while the next one draws.
        options.alternateScreens = true;
        display = engine::Display::Open(options);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("No off-screen drawing: ") + e.what());
        return 1;
    }
    runtime.SetDisplay(display.get());
    if (auto caBundle = engine::Settings::Get("ca_bundle")) engine::VideoPlayer::SetTrustedCertificates(*caBundle);

    // First run: the demonstration scan that the README's first command renders, made once per machine.
    // Without it the program still runs; the reason is in the log.
    static_cast<void>(
        quorrix::EnsureDemoScan(engine::AppFolders::PersistentData(), engine::AppFolders::TemporaryCache()));

    // Declared outside the builder so that main can ask the driver for its result after the run.
    // The builder fills it through a reference, so it stays empty if the scene is not built.
    engine::Ref<quorrix::StartServerApp> driver;
    engine::SceneRegistry::SetBuildOrder({{quorrix::rendererSceneName, [&driver](engine::Scene& scene) {
                                               driver = &quorrix::BuildRendererScene(scene);
                                               // The driver gets the same close test that the
                                               // runtime is given below, so one signal reaches both
                                               // the render work and the frame loop.
                                               driver->closeRequested = engine::CloseSignals::requested;
                                           }}});
    // The scene is loaded by name, so the build order that ties this name to its builder has to be
    // set first.
    engine::SceneManager::LoadScene(quorrix::rendererSceneName);
    runtime.SetCloseRequest(engine::CloseSignals::requested);
    engine::Time::SetTargetFrameRate(0);
    runtime.Run();

    // Failure is the starting assumption: an interrupted run, or one that ended with no driver,
    // keeps status 1. Only a driver that was left to finish can replace it with its own status.
    int status = 1;
    // An interruption is tested first and outweighs whatever status the driver holds, so a script
    // does not take a half-made render for a finished one.
    if (engine::CloseSignals::requested()) {
        engine::Log::Error("Interrupted before the render was done");
    } else if (driver) {
        // The status is read before Shutdown, because the driver belongs to the scene and the
        // scene's objects end there.
        status = driver->exitStatus();
    }
    // The objects end while the display's context still lives.
    runtime.Shutdown();
    display.reset();
    return status;
}
