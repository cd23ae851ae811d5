/*
 * Downloads a scan's FBX file to a path the user chose. The link and the target are checked first,
 * so a bad one is reported without a request being made; the response is then written to disk from
 * the router's callback. Failures on the way, including the router's own, end in RequestFailure
 * and its message.
 */
#include "viewer/studio/DownloadableFBXInfo.h"

#include <filesystem>
#include <string_view>

#include "api/QuorrixAPIRouter.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "overlays/ShowErrorMessage.h"

namespace quorrix {
namespace {

namespace fs = std::filesystem;

// A folder the user can write into: a missing one is not made on a guess.
std::string TargetProblem(const fs::path& target) {
    // A bare name such as scan.fbx has no parent path, so the current folder is checked.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    // The error_code overload does not throw; a folder that cannot be queried counts as missing.
    if (!fs::is_directory(folder, error)) return "The folder \"" + folder.string() + "\" does not exist.";
    // A path ending in a slash, such as out/, passes the folder check but has an empty file name.
    if (target.filename().empty()) return "No file name was given.";
    if (fs::is_directory(target, error)) return "\"" + target.string() + "\" is a folder.";
    return {};
}

void Fail(const std::string& message) {
    ErrorResponse error;
    error.message = message;
    DownloadableFBXInfo::RequestFailure(error);
}

}  // namespace

void DownloadableFBXInfo::DownloadFBX(QuorrixAPIRouter& router, const std::string& link, const std::string& targetPath) {
    if (!link.starts_with("https://")) {
        Fail("The download link is not a secure (https) link: " + engine::Excerpt(link, 256));
        return;
    }
    if (const std::string problem = TargetProblem(targetPath); !problem.empty()) {
        Fail("The file could not be saved. " + problem);
        return;
    }
    // targetPath is copied into the callback because the caller's string may be gone by the time
    // the response arrives.
    router.DownloadRequest(link, nullptr, RequestFailure, [targetPath](const engine::WebRequest& response) {
        const auto bytes = response.Data();
        if (bytes.empty()) {
            Fail("The download was empty; nothing was saved.");
            return;
        }
        // The explicit length keeps zero bytes inside the binary file from ending the view early.
        const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        using fs::perms;
        if (!engine::WriteFileAtomically(targetPath, contents,
                                         perms::owner_read | perms::owner_write | perms::group_read | perms::others_read)) {
            Fail("The file \"" + targetPath + "\" could not be written.");
            return;
        }
        engine::Log::Info("Saved the scan's FBX file to " + targetPath);
    });
}

void DownloadableFBXInfo::RequestFailure(const ErrorResponse& error) { ShowErrorMessage(error.message); }

}  // namespace quorrix
