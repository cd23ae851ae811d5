#pragma once

#include <string>
#include <vector>

namespace engine {

// Runtime permissions in their desktop form, which is what the desktop really checks: the camera is granted
// when this user can open a camera device, the microphone when it can open a sound capture device, reading
// and writing storage when the app's data and cache folders can be read or written. A request cannot grant
// anything here: it logs what was asked and what is still missing.
class Permissions {
public:
    static constexpr const char* kCamera = "android.permission.CAMERA";
    static constexpr const char* kRecordAudio = "android.permission.RECORD_AUDIO";
    static constexpr const char* kReadExternalStorage = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* kWriteExternalStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

    // Unknown names are never granted.
    static bool HasUserAuthorizedPermission(const std::string& permission);
    static void RequestUserPermissions(const std::vector<std::string>& permissions);
};

}  // namespace engine
