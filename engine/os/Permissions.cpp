/*
 * Answers permission questions by probing the machine at the moment of asking: devices are opened
 * and closed again, and the app's two folders are tested for access. Nothing is cached, so an
 * answer can change between calls. A request runs the same checks but returns nothing, so a caller
 * learns the outcome by asking again.
 */
#include "engine/os/Permissions.h"

#include "engine/core/Log.h"
#include "engine/os/CaptureDevices.h"
#include "engine/storage/AppFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

// Opening is the real test: group membership and device locks decide, not the mode bits alone.
bool CanOpenAny(const std::vector<std::string>& nodes) {
    return std::any_of(nodes.begin(), nodes.end(), [](const std::string& node) {
        // O_NONBLOCK keeps the open from waiting on the device, and O_CLOEXEC keeps a program
        // started meanwhile from inheriting the descriptor.
        const int fd = open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        close(fd);
        return true;
    });
}

// Both folders must pass. Callers add X_OK to either mode because entries of a directory cannot be
// reached without search permission.
bool FoldersAllow(int mode) {
    for (const std::filesystem::path& folder : {AppFolders::PersistentData(), AppFolders::TemporaryCache()}) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error) || access(folder.c_str(), mode) != 0) return false;
    }
    return true;
}

}  // namespace

bool Permissions::HasUserAuthorizedPermission(const std::string& permission) {
    if (permission == kCamera) {
        // Without any camera device the program's synthetic camera stands in, and it needs no device to open.
        const std::vector<std::string> cameras = CaptureDevices::Cameras();
        return cameras.empty() || CanOpenAny(cameras);
    }
    // No capture node means refusal, as any_of over an empty list is false; the camera rule above
    // differs.
    if (permission == kRecordAudio) return CanOpenAny(CaptureDevices::Microphones());
    if (permission == kReadExternalStorage) return FoldersAllow(R_OK | X_OK);
    if (permission == kWriteExternalStorage) return FoldersAllow(W_OK | X_OK);
    return false;
}

void Permissions::RequestUserPermissions(const std::vector<std::string>& permissions) {
    std::string asked;
    std::string missing;
    for (const std::string& permission : permissions) {
        asked += (asked.empty() ? "" : ", ") + permission;
        if (!HasUserAuthorizedPermission(permission)) missing += (missing.empty() ? "" : ", ") + permission;
    }
    Log::Info("Permissions asked: " + asked + (missing.empty() ? "" : "; not granted: " + missing));
}

}  // namespace engine
