#pragma once

#include <filesystem>

namespace quorrix {

// The renderer's application data folder: the images go below it, and its parent is where the video script
// runs and where the finished video goes by default.
class RendererFolders {
public:
    // <persistent data>/renderer/data
    static std::filesystem::path Data();
};

}  // namespace quorrix
