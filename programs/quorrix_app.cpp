// The standalone app: the account screens, then the five pages behind the bottom bar, talking to the
// service through the API client. Its flavour is the deploy target; the phone target opens a portrait
// phone-sized window.

#include "api/QuorrixAPIRouter.h"
#include "app/MenuManagerMobile.h"
#include "app/feeds/SceneStatusData.h"
#include "api/QuorrixAPISettings.h"
#include "engine/core/WholeNumber.h"
#include "engine/media/CameraDevice.h"
#include "programs/WindowOptions.h"
#include "engine/render/Display.h"
#include "engine/runtime/CloseSignals.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiRenderer.h"
#include "engine/video/VideoPlayer.h"
#include "motion/demo/DemoScan.h"
#include "overlays/FadeScreen.h"
#include "overlays/WarmingUpMessage.h"
#include "scenes/app/BuildOrder.h"
#include "scenes/app/CameraPrototypesScene.h"
#include "scenes/visualizer/LiveModeScene.h"
#include "scenes/visualizer/OpenScanOnStart.h"
#include "scenes/visualizer/VisualizerScenes.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* usage =
    "Usage: quorrix-app [options]\n"
    "  --camera-prototypes   open the camera prototypes: a front and back camera switcher, and the default\n"
    "                        camera on a panel of the 3D view (without a camera: the synthetic ones)\n"
    "  --deploy-target NAME  the build's flavour (also the setting deploy_target): VisualizerMobileApp\n"
    "                        (the default, a portrait phone-sized window) or VisualizerStandaloneDesktopApp;\n"
    "                        the comparison tool's two flavours are the program quorrix-compare\n"
    "  --frames N            stop after N frames\n"
    "  --headless            draw off-screen even when a display is there\n"
    "  --help                show this list\n"
    "  --live                open the live mode: the on-premises 3D view, playing a pose recording or an AI\n"
    "                        output text (one quorrix-ai-output writes) chosen in a file dialog (zenity, or\n"
    "                        the path in the setting file_dialog_answer)\n"
    "  --open-scan ID        open scan ID from the service in the visualizer once logged in\n"
    "The service is named by the settings backend, domain and ca_bundle; the saved login lives in the\n"
    "desktop keyring (or, without one, a private file in the data folder). The about and new-scan pages open\n"
    "the settings link_facebook, link_twitter, link_linkedin, link_angel, link_website,\n"
    "link_terms_of_service, support_email, application_id, link_ios_store and link_store_web_page. The\n"
    "tutorials page plays the videos tutorial_video_1 and tutorial_video_2 (else the demonstration video).\n"
    "Pushes come from the MQTT broker named by push_broker (host:port), over TLS with push_ca_bundle, logged\n"
    "in with push_username and push_password when they are set.\n";

// This name serves twice: it is the target used when neither the setting nor the command line
// gives one, and the one for which main opens the portrait window.
constexpr std::string_view mobileTarget = "VisualizerMobileApp";
// A deploy target has to be listed here to pass IsTarget, and the match is exact, capitals
// included.
constexpr std::string_view targets[] = {mobileTarget, "VisualizerStandaloneDesktopApp"};

bool IsTarget(std::string_view name) {
    for (std::string_view target : targets)
        if (target == name) return true;
    return false;
}

// Adds the app's own options to the shared window options, so TakeWindowOption can fill the base
// part of the same object. An empty openScan means that no scan was asked for; a filled one is
// above 0 once Parse has returned.
struct Options : program_options::WindowOptions {
    std::string deployTarget;
    bool live = false;
    bool cameraPrototypes = false;
    std::optional<std::int32_t> openScan;
};

// Gives nothing (and says why on standard error) when the command line is not understood.
std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    // The setting is read first so that --deploy-target can replace it. Both go through the same
    // checks after the loop, so a wrong name in the settings is refused just like one typed on the
    // command line.
    options.deployTarget = engine::Settings::GetOr("deploy_target", mobileTarget);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // The shared options are tried first. For --frames this call moves i past the number, so
        // the loop must go straight on when it answers Yes. A --frames with no value after it
        // comes back as No, matches none of the names below, and is reported as incomplete by the
        // last branch.
        const program_options::Taken taken = program_options::TakeWindowOption(argc, argv, i, options);
        if (taken == program_options::Taken::Refused) return std::nullopt;
        if (taken == program_options::Taken::Yes) continue;
        if (arg == "--live") {
            options.live = true;
        } else if (arg == "--camera-prototypes") {
            options.cameraPrototypes = true;
        } else if (arg == "--deploy-target" && hasValue) {
            options.deployTarget = argv[++i];
        } else if (arg == "--open-scan" && hasValue) {
            // Text that gives no number leaves openScan empty. The check below tests for that
            // before it reads the value, and then also refuses 0 and negative numbers.
            options.openScan = engine::ParseWholeNumber<std::int32_t>(argv[++i]);
            if (!options.openScan || *options.openScan <= 0) {
                std::fprintf(stderr, "--open-scan needs a whole number above 0\n");
                return std::nullopt;
            }
        } else {
            std::fprintf(stderr, "Unknown or incomplete option '%s'\n%s", argv[i], usage);
            return std::nullopt;
        }
    }
    // Each choice counts as 0 or 1, so a sum above 1 means that at least two were given: --live
    // with --open-scan 5 makes 2 and is refused. This keeps main free to test them one after
    // another without caring which should win.
    if (int{options.live} + int{options.cameraPrototypes} + int{options.openScan.has_value()} > 1) {
        std::fprintf(stderr, "--live, --camera-prototypes and --open-scan cannot be used together\n");
        return std::nullopt;
    }
    // Tested before IsTarget, which would refuse these names as well but could not point to the
    // program that takes them.
    if (options.deployTarget.starts_with("VisualizationTool")) {
        std::fprintf(stderr, "The comparison tool is its own program: quorrix-compare --deploy-target %s FOLDER\n",
                     options.deployTarget.c_str());
        return std::nullopt;
    }
    if (!IsTarget(options.deployTarget)) {
        std::fprintf(stderr, "Unknown deploy target '%s'\n%s", options.deployTarget.c_str(), usage);
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    // Exit status 2 means a refused command line, whose reason Parse has already printed. A
    // display that cannot be opened ends with 1 instead.
    if (!options) return 2;
    if (options->help) {
        std::fputs(usage, stdout);
        return 0;
    }
    engine::CloseSignals::Install();
    engine::Runtime runtime;

    // Declared outside the try block so that the display lasts through the run and main decides
    // when it ends. Being declared after the runtime, it also goes first on an early return.
    std::unique_ptr<engine::Display> display;
    try {
        engine::DisplayOptions window;
        window.title = "quorrix-app";
        window.headless = options->headless;
        // Only the phone target sets a size. The desktop target keeps the sizes that
        // DisplayOptions starts with.
        if (options->deployTarget == mobileTarget) {
            window.width = 400;
            window.height = 800;
        }
        display = engine::Display::Open(window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No screen to draw on: %s\n", e.what());
        return 1;
    }
    engine::UiRenderer::EnsureRegistered();
    // The runtime is handed a plain pointer while main keeps the ownership, so the display must
    // not be reset before Shutdown has run.
    runtime.SetDisplay(display.get());

    // The tutorials page plays the demonstration video unless the settings name other clips.
    static_cast<void>(quorrix::EnsureDemoScan(engine::AppFolders::PersistentData()));
    // Where there is no real camera, every screen offers the same synthetic ones.
    if (auto video = engine::Settings::Get("synthetic_camera_video")) engine::CameraDevice::SetSyntheticVideo(*video);
    // The one API client, outliving every scene.
    auto router = std::make_shared<quorrix::QuorrixAPIRouter>(quorrix::QuorrixAPISettings::FromSettings());
    // Declared after the runtime, so it ends before the runtime does.
    quorrix::VisualizerController hub(quorrix::VisualizerSceneNames(), quorrix::VisualizerSetup::None);
    // The scenes share ownership of the router but get only the address of hub, a local of main.
    // The hub must therefore stay in place for as long as a scene may use it, which its
    // declaration before the run and in the same scope provides.
    quorrix::RegisterAppScenes(router, {&hub, std::make_shared<quorrix::SceneStatusData>(hub)});
    quorrix::AddVisualizerScenes(hub, *router);
    // The video streams outside the web client, so it is told the service's certificates too.
    if (auto caBundle = engine::Settings::Get("ca_bundle")) engine::VideoPlayer::SetTrustedCertificates(*caBundle);
    // The app's pages make way for the visualizer while it stands.
    const auto showApp = [](bool shown) {
        // There may be no menu at the time of a call, and then there are no pages to show or hide.
        if (auto* menu = quorrix::MenuManagerMobile::Instance()) menu->EnableUIs(shown);
    };
    // A loaded visualizer hides the app's pages, fades the scene in and takes the warming-up
    // message away. The unload handler below brings the pages back. The handlers hold their own
    // copy of showApp, which captures nothing, so they do not depend on that local variable.
    hub.OnLoadedVisualizer.Subscribe(hub, [showApp](quorrix::VisualizerSetup, const quorrix::VisualizerController::Scan&) {
        showApp(false);
        quorrix::FadeScreen::Instance().FadeSceneIn(1.0f);
        quorrix::WarmingUpMessage::Instance().SetWarmingUpActive(false);
    });
    hub.OnUnloadedVisualizer.Subscribe(hub, [showApp](quorrix::VisualizerSetup) { showApp(true); });
    // The message is also cleared here because going back can come before a scan has finished
    // loading, in which case the load handler has not cleared it.
    hub.OnBackButton.Subscribe(hub, [] { quorrix::WarmingUpMessage::Instance().SetWarmingUpActive(false); });
    // Opening a scan does not replace the first scene: the chain below still reaches LoadScene(0),
    // so the user can log in first. The live mode and the camera prototypes do take its place. The
    // subscriptions above are made before any of these, so that no load event is missed.
    if (options->openScan) quorrix::OpenScanOnStart(hub, *router, *options->openScan);
    if (options->live) quorrix::OpenLiveMode(hub);
    else if (options->cameraPrototypes) quorrix::OpenCameraPrototypes();
    else engine::SceneManager::LoadScene(0);
    // The frame count from the command line is passed on as it is; 0, its starting value, sets no
    // limit and leaves the run to end on a close request.
    runtime.SetCloseRequest(engine::CloseSignals::OrAfterFrames(options->frames));
    runtime.Run();
    // The objects end while the display's context still lives.
    runtime.Shutdown();
    display.reset();
    return 0;
}
