/*
 * Tries the host bridge first and falls through to the desktop's sheet when there is no bridge or
 * its ShareFile() returns false.
 */
#include "viewer/share/ShareRecordedFile.h"

#include "bridge/CommunicationWithNative.h"
#include "engine/os/ShareSheet.h"
#include "engine/scene/SceneObject.h"
#include "overlays/ShowErrorMessage.h"

namespace quorrix {

void ShareRecordedFile(const std::string& path, std::function<void()> done) {
    // Hosted, the host application shares; on its own, the desktop does.
    CommunicationWithNative* bridge = engine::FindObjectOfType<CommunicationWithNative>();
    if (bridge && bridge->ShareFile(path, "")) {
        done();
        return;
    }
    // `done` must not be empty, as it is called untested here and above.
    engine::ShareSheet::Share(path, "", [done = std::move(done)](const std::string& failure) {
        if (!failure.empty()) ShowErrorMessage(failure);
        done();
    });
}

}  // namespace quorrix
