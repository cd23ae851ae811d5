// The comparison tool: the input and the AI's reconstruction of each take in a folder, side by side on
// four characters (each with and without root motion), in a desktop window.

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/DeployTargetController.h"
#include "common/ViewerSceneNames.h"
#include "viewer/comparison/ClipPairFolder.h"
#include "programs/WindowOptions.h"
#include "engine/render/Display.h"
#include "engine/runtime/CloseSignals.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/UiRenderer.h"
#include "scenes/comparison/CompareScene.h"
#include "scenes/viewer/SceneBuilders.h"

namespace {

constexpr const char* usage =
    "Usage: quorrix-compare [options] FOLDER\n"
    "Plays each take of FOLDER on four characters: the input clip and its reconstruction, each travelling\n"
    "(with root motion) and in place. FOLDER holds two folders, input/ and reconstructed/, with one clip\n"
    "file per take named after it (FBX, BVH, glTF, ...), e.g. input/01_01.fbx and reconstructed/01_01.bvh;\n"
    "a take must have both, and the clips of one side must share the first take's skeleton.\n"
    "In the window: space pauses and resumes, the left and right arrow keys (and the < > buttons) step to\n"
    "the previous and next take, the switches at the bottom left show or hide each character and, with\n"
    "Skeletons, the lines of the clips' own joints over the bodies; drag to orbit,\n"
    "shift-drag or right-drag to pan, the mouse wheel zooms.\n"
    "  --deploy-target NAME  VisualizationToolStandaloneDesktopAppForTeam (the default) or\n"
    "                        VisualizationToolStandaloneDesktopAppForInvestors (no labels)\n"
    "  --frames N            stop after N frames\n"
    "  --headless            draw off-screen even when a display is there\n"
    "  --help                show this text\n";

// These are the two spellings that --deploy-target accepts. Parse turns them into the matching
// enum values, so a further target needs a name here, a case in Parse and an entry in
// DeployTargets.
constexpr std::string_view teamTarget = "VisualizationToolStandaloneDesktopAppForTeam";
constexpr std::string_view investorsTarget = "VisualizationToolStandaloneDesktopAppForInvestors";

// The folder stays empty until it is named, and Parse lets an empty one through only when help was
// asked for. The target starts as the team's, which is the default that the usage text promises.
struct Options : program_options::WindowOptions {
    std::string folder;
    quorrix::DeployTargetId target = quorrix::DeployTargetId::VisualizationToolStandaloneDesktopAppForTeam;
};

// Gives nothing (and says why on standard error) when the command line is not understood.
std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // A Yes may have moved i past the number of --frames, so the loop goes on at once. A
        // --frames without a value comes back as No and ends in the last branch, since its dash
        // keeps it from being taken for the folder.
        const program_options::Taken taken = program_options::TakeWindowOption(argc, argv, i, options);
        if (taken == program_options::Taken::Refused) return std::nullopt;
        if (taken == program_options::Taken::Yes) continue;
        if (arg == "--deploy-target" && hasValue) {
            // Moving i here also makes the message below print the refused name instead of the
            // option before it.
            const std::string_view name = argv[++i];
            if (name != teamTarget && name != investorsTarget) {
                std::fprintf(stderr, "Unknown deploy target '%s'\n%s", argv[i], usage);
                return std::nullopt;
            }
            // The check above has left just two names, so whatever is not the team's target is the
            // investors' one.
            options.target = name == teamTarget
                                 ? quorrix::DeployTargetId::VisualizationToolStandaloneDesktopAppForTeam
                                 : quorrix::DeployTargetId::VisualizationToolStandaloneDesktopAppForInvestors;
        } else if (!arg.starts_with("-") && options.folder.empty()) {
            // Only the first word without a dash becomes the folder. A second one falls to the
            // branch below and is refused, so two folders cannot silently replace each other.
            options.folder = arg;
        } else {
            std::fprintf(stderr, "Unknown or incomplete option '%s'\n%s", argv[i], usage);
            return std::nullopt;
        }
    }
    // Help needs no folder, so it is let through here and answered in main.
    if (!options.help && options.folder.empty()) {
        std::fprintf(stderr, "Name the folder of takes\n%s", usage);
        return std::nullopt;
    }
    return options;
}

// Builds the controller that the scene content carries: the chosen target as the current one and
// an entry for both targets of this tool. The entries set only their id and keep the defaults for
// the rest. The result is handed out as const, so its holders can share it but not change it.
std::shared_ptr<const quorrix::DeployTargetController> DeployTargets(quorrix::DeployTargetId current) {
    auto controller = std::make_shared<quorrix::DeployTargetController>();
    controller->currentDeployTargetId = current;
    for (auto id : {quorrix::DeployTargetId::VisualizationToolStandaloneDesktopAppForTeam,
                    quorrix::DeployTargetId::VisualizationToolStandaloneDesktopAppForInvestors}) {
        quorrix::DeployTargetSettings settings;
        settings.deployTargetId = id;
        controller->allDeployTargets.push_back(settings);
    }
    return controller;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) return 2;
    if (options->help) {
        std::fputs(usage, stdout);
        return 0;
    }
    // The folder is searched before the runtime and the window are made, so a wrong folder ends
    // with a message and status 1 and no window opens.
    auto takes = quorrix::VisualiationTool::FindClipPairs(options->folder);
    if (!takes) {
        std::fprintf(stderr, "Nothing to compare: %s\n", takes.error().c_str());
        return 1;
    }
    engine::CloseSignals::Install();
    engine::Runtime runtime;

    std::unique_ptr<engine::Display> display;
    try {
        engine::DisplayOptions window;
        window.title = "quorrix-compare";
        window.headless = options->headless;
        display = engine::Display::Open(window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "No screen to draw on: %s\n", e.what());
        return 1;
    }
    engine::UiRenderer::EnsureRegistered();
    runtime.SetDisplay(display.get());

    // The takes are moved out of the search result, which must not be read after this line. The
    // scene builder below refers to this object and does not copy it, so it has to stay alive
    // until the run is over.
    const quorrix::CompareSceneContent content{std::move(*takes), DeployTargets(options->target)};
    // The order matters: LoadScene(0) below opens the first entry, so the comparison scene has to
    // stay in front of the sphere orbit scene. The order must also be set before that call.
    engine::SceneRegistry::SetBuildOrder({{quorrix::compareSceneName,
                                           [&content](engine::Scene& scene) { quorrix::BuildCompareScene(scene, content); }},
                                          {quorrix::sphereOrbitSceneName, quorrix::BuildSphereOrbitScene}});
    engine::SceneManager::LoadScene(0);
    // The frame count is a limit for unattended runs, such as --headless with --frames 10. At 0
    // the window stays until it is asked to close.
    runtime.SetCloseRequest(engine::CloseSignals::OrAfterFrames(options->frames));
    runtime.Run();
    // The objects end while the display's context still lives.
    runtime.Shutdown();
    display.reset();
    return 0;
}
