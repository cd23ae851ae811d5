#pragma once

#include <filesystem>

#include "engine/core/Result.h"

namespace quorrix {

// Where the demonstration scan lies: the names that the default viewer settings and the host simulator use.
struct DemoScanFiles {
    std::filesystem::path gen3Scan;  // "17_reconstructed.amc.fbx", the Gen3 skeleton
    std::filesystem::path gen2Scan;  // "287354.fbx", the Gen2 skeleton
    std::filesystem::path video;     // "287354.mp4", the motion filmed as a stick figure
};

// Where the demonstration scan lies in `folder`, written or not.
DemoScanFiles DemoScanFilesIn(const std::filesystem::path& folder);

// The first-run step: writes the demonstration scan into `folder` (the persistent data folder) where a file
// is missing, or was written by an older version of this step or no longer has the size it was written
// with. Each file appears whole or not at all. A file of that name that this step did not write is left
// alone. Fails when a file cannot be written. With a `cache` folder (the machine's cache), the files are made
// once, below it under this step's version, and copied from there.
engine::Result<DemoScanFiles> EnsureDemoScan(const std::filesystem::path& folder,
                                             const std::filesystem::path& cache = {});

}  // namespace quorrix
