/*
 * Pairs the clip files of two subfolders by file name without extension. Each subfolder is read
 * into a map sorted by take; the inputs are then walked in that order and looked up among the
 * reconstructions, so the order of the result does not depend on how the directory lists its
 * files. A take with one side costs a warning, while a folder that cannot be opened or an empty
 * result is a failure.
 */
#include "viewer/comparison/ClipPairFolder.h"

#include <map>
#include <system_error>

#include "engine/core/Log.h"

namespace quorrix::VisualiationTool {

namespace {

using FilesByTake = std::map<std::string, std::filesystem::path>;

engine::Result<FilesByTake> ClipFiles(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return engine::Fail("cannot read the folder " + folder.string() + ": " + error.message());
    FilesByTake files;
    for (const auto& entry : entries) {
        if (!entry.is_regular_file(error) || entry.path().filename().string().starts_with('.')) continue;
        const std::string take = entry.path().stem().string();
        // emplace keeps the first file of a take: of walk.fbx and walk.glb, whichever the
        // directory lists first stays, and the warning names that one.
        if (!files.emplace(take, entry.path()).second)
            engine::Log::Warning("Two clips for the take " + take + " in " + folder.string() + ": " +
                                 files[take].filename().string() + " is used");
    }
    return files;
}

}  // namespace

engine::Result<std::vector<ClipPairFiles>> FindClipPairs(const std::filesystem::path& folder) {
    auto inputs = ClipFiles(folder / "input");
    if (!inputs) return engine::Fail(inputs.error());
    auto reconstructions = ClipFiles(folder / "reconstructed");
    if (!reconstructions) return engine::Fail(reconstructions.error());
    std::vector<ClipPairFiles> pairs;
    for (const auto& [take, input] : *inputs) {
        const auto match = reconstructions->find(take);
        if (match == reconstructions->end()) {
            engine::Log::Warning("The take " + take + " has no reconstructed clip and is left out");
            continue;
        }
        pairs.push_back({take, input, match->second});
    }
    // The loop above visits only takes with an input, so those with just a reconstruction need
    // this pass to be reported.
    for (const auto& [take, file] : *reconstructions)
        if (!inputs->contains(take)) engine::Log::Warning("The take " + take + " has no input clip and is left out");
    if (pairs.empty())
        return engine::Fail("no take in " + folder.string() + " has both an input and a reconstructed clip");
    return pairs;
}

}  // namespace quorrix::VisualiationTool
