#pragma once

#include <filesystem>

namespace engine {

// The application's folders, created on first use. Each can be moved by a setting:
// "data_dir", "cache_dir", "assets_dir" (environment QUORRIX_DATA_DIR, QUORRIX_CACHE_DIR, QUORRIX_ASSETS_DIR),
// each an absolute path (any other value is ignored with a warning).
class AppFolders {
public:
    // Persistent data: $XDG_DATA_HOME/quorrix (default ~/.local/share/quorrix).
    static std::filesystem::path PersistentData();
    // Temporary cache: $XDG_CACHE_HOME/quorrix (default ~/.cache/quorrix).
    static std::filesystem::path TemporaryCache();
    // Read-only assets shipped with the programs.
    static std::filesystem::path Assets();
};

}  // namespace engine
