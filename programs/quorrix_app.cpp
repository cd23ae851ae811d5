// The standalone app. Its screens (login, feeds, visualizer, capture and upload, notifications, live mode)
// are not part of this build yet; the program checks its options and says so.

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* usage =
    "Usage: quorrix-app [options]\n"
    "  --deploy-target NAME  the build's flavour: VisualizerMobileApp, VisualizerStandaloneDesktopApp,\n"
    "                        VisualizationToolStandaloneDesktopAppForTeam,\n"
    "                        VisualizationToolStandaloneDesktopAppForInvestors\n"
    "  --help                show this list\n";

constexpr std::string_view targets[] = {"VisualizerMobileApp", "VisualizerStandaloneDesktopApp",
                                        "VisualizationToolStandaloneDesktopAppForTeam",
                                        "VisualizationToolStandaloneDesktopAppForInvestors"};

bool IsTarget(std::string_view name) {
    for (std::string_view target : targets)
        if (target == name) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--deploy-target" && i + 1 < argc && IsTarget(argv[i + 1])) {
            ++i;
            continue;
        }
        std::fprintf(stderr, "Unknown or incomplete option '%s'\n%s", argv[i], usage);
        return 2;
    }
    std::fputs("quorrix-app: the standalone app's screens are not built yet; "
               "use quorrix-viewer or quorrix-render.\n",
               stderr);
    return 1;
}
