// The hosted 3D viewer: starts at the start scene and talks to its host over standard input and output
// (or a Unix socket), or plays against the built-in host simulator.

#include "api/QuorrixAPIRouter.h"
#include "bridge/CommunicationWithNative.h"
#include "bridge/EditorNativeSimulator.h"
#include "common/ViewerSceneNames.h"
#include "programs/WindowOptions.h"
#include "engine/host/HostChannel.h"
#include "engine/runtime/CloseSignals.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/Settings.h"
#include "motion/demo/DemoScan.h"
#include "motion/demo/SamplePackage.h"
#include "scenes/viewer/BuildOrder.h"
#include "viewer/studio/ViewerScreen.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* usage =
    "Usage: quorrix-viewer [options]\n"
    "  --host-socket PATH  talk to the host over a Unix socket made at PATH (mode 0600)\n"
    "                      instead of standard input and output\n"
    "  --simulate-host     run the built-in host simulator instead of reading a host\n"
    "  --frames N          stop after N frames\n"
    "  --headless          draw off-screen even when a display is there\n"
    "  --help              show this list\n";

struct Options : program_options::WindowOptions {
    std::optional<std::string> hostSocket;
    bool simulateHost = false;
};

// Gives nothing (and says why on standard error) when the command line is not understood.
std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const program_options::Taken taken = program_options::TakeWindowOption(argc, argv, i, options);
        if (taken == program_options::Taken::Refused) return std::nullopt;
        if (taken == program_options::Taken::Yes) continue;
        if (arg == "--simulate-host") {
            options.simulateHost = true;
        } else if (arg == "--host-socket" && hasValue) {
            options.hostSocket = argv[++i];
        } else {
            std::fprintf(stderr, "Unknown or incomplete option '%s'\n%s", argv[i], usage);
            return std::nullopt;
        }
    }
    if (options.simulateHost && options.hostSocket) {
        std::fprintf(stderr, "--simulate-host and --host-socket exclude each other\n");
        return std::nullopt;
    }
    return options;
}

// The hosted viewer logs no one in: the host, which holds the login, hands its session token over in the
// setting "api_token" (never logged). Without it, requests that need a login fail with the service's own
// message.
std::shared_ptr<quorrix::QuorrixAPIRouter> HostedViewerRouter() {
    auto router = std::make_shared<quorrix::QuorrixAPIRouter>(quorrix::QuorrixAPISettings::FromSettings());
    if (const std::optional<std::string> token = engine::Settings::Get("api_token"); token && !token->empty()) {
        quorrix::UserInfo session;
        session.token = *token;
        router->SetLoggedUser(session);
    }
    return router;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) return 2;
    if (options->help) {
        std::fputs(usage, stdout);
        return 0;
    }
    engine::CloseSignals::Install();
    engine::Runtime runtime;

    std::unique_ptr<quorrix::ViewerScreen> screen;
    try {
        engine::DisplayOptions display;
        display.title = "quorrix-viewer";
        display.headless = options->headless;
        screen = std::make_unique<quorrix::ViewerScreen>(display);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No screen to draw on: %s\n", e.what());
        return 1;
    }
    runtime.SetDisplay(&screen->display());

    // First run: the demonstration scan that the default record and the host simulator name.
    // Without it the program still runs; the reason is in the log.
    static_cast<void>(quorrix::EnsureDemoScan(engine::AppFolders::PersistentData()));
    // And the sample model package, for the model panel.
    static_cast<void>(quorrix::EnsureSamplePackage(engine::AppFolders::PersistentData()));

    const std::shared_ptr<const quorrix::StartScene> start = quorrix::RegisterScenes(HostedViewerRouter());
    engine::SceneManager::LoadScene(0);
    if (options->simulateHost)
        engine::SceneObject::Create("EditorNativeSimulator")->AddComponent<quorrix::EditorNativeSimulator>();
    // The first frame builds the start scene, so the bridge is there before the host is heard.
    runtime.RunFrame(0);
    // The simulator's record names no viewer (a host would have opened one): open the studio for it.
    if (options->simulateHost) engine::SceneManager::LoadScene(quorrix::studioViewerSceneName);
    if (!options->simulateHost) {
        if (!start->bridge) {
            std::fprintf(stderr, "The start scene made no host bridge\n");
            return 1;
        }
        try {
            if (options->hostSocket) engine::HostChannel::OpenSocket(*options->hostSocket, start->bridge->sceneObject());
            else engine::HostChannel::OpenStdio(start->bridge->sceneObject());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "The host channel could not be opened: %s\n", e.what());
            return 1;
        }
    }
    runtime.SetCloseRequest(engine::CloseSignals::OrAfterFrames(options->frames));
    runtime.Run();
    // The objects end while the display's context still lives.
    runtime.Shutdown();
    screen.reset();
    return 0;
}
