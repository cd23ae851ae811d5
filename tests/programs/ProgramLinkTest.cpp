// Each program takes in its own subsystems only: the renderer carries none of the viewer's code, the viewer
// none of the renderer's. Read from the linker's map of each program, which lists every library it loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

std::set<std::string> LoadedProjectLibraries(const std::string& program) {
    const std::filesystem::path map = std::filesystem::path(QUORRIX_BINARY_DIR) / "programs" / (program + ".map");
    std::ifstream in(map);
    EXPECT_TRUE(in) << "no link map at " << map;
    // Lines such as "LOAD renderer/libquorrix_renderer.a".
    std::set<std::string> libraries;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("LOAD ") || !line.ends_with(".a")) continue;
        const std::string file = std::filesystem::path(line.substr(5)).filename().string();
        const std::string name = file.substr(3, file.size() - 5);  // without "lib" and ".a"
        if (file.starts_with("lib") && (name.starts_with("quorrix_") || name.starts_with("engine_"))) libraries.insert(name);
    }
    return libraries;
}

TEST(ProgramLinkTest, TheRendererLoadsNoneOfTheViewersLibraries) {
    const std::set<std::string> libraries = LoadedProjectLibraries("quorrix-render");
    EXPECT_TRUE(libraries.contains("quorrix_renderer"));
    // The retargeter it shares with the viewer brings none of the app's layers (bridge, API client, UI) along.
    for (const char* viewerOnly : {"quorrix_studio", "quorrix_viewer_scenes", "quorrix_bridge", "quorrix_overlays",
                                   "quorrix_screen", "quorrix_api"})
        EXPECT_FALSE(libraries.contains(viewerOnly)) << viewerOnly;
}

TEST(ProgramLinkTest, TheViewerLoadsNoneOfTheRenderersLibraries) {
    const std::set<std::string> libraries = LoadedProjectLibraries("quorrix-viewer");
    EXPECT_TRUE(libraries.contains("quorrix_studio"));
    for (const char* rendererOnly : {"quorrix_renderer", "quorrix_renderer_scenes"})
        EXPECT_FALSE(libraries.contains(rendererOnly)) << rendererOnly;
}

}  // namespace
