/*
 * Checks permission answers against the state of the machine: storage follows the data and cache
 * folders, camera and microphone follow the device nodes that open. The fixture points both folder
 * variables at a fresh temporary tree and clears them afterwards. The device listing is tested on
 * a folder of plain files, so that test needs no hardware.
 */
#include "engine/os/CaptureDevices.h"
#include "engine/os/Permissions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace engine {
namespace {

// Data and cache folders of the test's own, and a device folder it fills.
class PermissionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorrix-permissions-XXXXXX").string();
        // mkdtemp writes the final name into the buffer it is given, so the pattern must be
        // writable and holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "cache");
        setenv("QUORRIX_DATA_DIR", (root_ / "data").c_str(), 1);
        setenv("QUORRIX_CACHE_DIR", (root_ / "cache").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QUORRIX_DATA_DIR");
        unsetenv("QUORRIX_CACHE_DIR");
        // With an error code, remove_all reports a failed clean-up there instead of throwing out
        // of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path root_;
};

TEST_F(PermissionsTest, StorageIsGrantedWhileTheAppFoldersAreFolders) {
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permissions::kReadExternalStorage));
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permissions::kWriteExternalStorage));
    // A plain file in place of the cache folder is enough to withdraw both permissions, although
    // the data folder is still there.
    std::ofstream(root_ / "file") << "x";
    setenv("QUORRIX_CACHE_DIR", (root_ / "file").c_str(), 1);
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(Permissions::kReadExternalStorage));
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(Permissions::kWriteExternalStorage));
}

TEST_F(PermissionsTest, CameraAndMicrophoneFollowTheDevicesThatOpen) {
    // One node that opens is enough, and an empty list gives false. O_NONBLOCK keeps the probe
    // from waiting on a device.
    const auto opens = [](const std::vector<std::string>& nodes) {
        for (const std::string& node : nodes) {
            const int fd = open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                close(fd);
                return true;
            }
        }
        return false;
    };
    // With no camera device at all the synthetic camera stands in.
    const std::vector<std::string> cameras = CaptureDevices::Cameras();
    EXPECT_EQ(Permissions::HasUserAuthorizedPermission(Permissions::kCamera), cameras.empty() || opens(cameras));
    EXPECT_EQ(Permissions::HasUserAuthorizedPermission(Permissions::kRecordAudio),
              opens(CaptureDevices::Microphones()));
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission("android.permission.INTERNET"));
}

TEST_F(PermissionsTest, CaptureDevicesAreTheKernelsCaptureNodes) {
    const std::filesystem::path devices = root_ / "dev";
    std::filesystem::create_directories(devices / "snd");
    // Created out of order, so video0 before video1 shows that the list is sorted. Of the sound
    // nodes only the one ending in "c" may be listed.
    for (const char* node : {"video1", "video0", "vhci", "snd/pcmC0D0c", "snd/pcmC0D0p", "snd/controlC0"}) {
        std::ofstream(devices / node) << "";
    }
    EXPECT_EQ(CaptureDevices::Cameras(devices),
              (std::vector<std::string>{(devices / "video0").string(), (devices / "video1").string()}));
    EXPECT_EQ(CaptureDevices::Microphones(devices), std::vector<std::string>{(devices / "snd/pcmC0D0c").string()});
    // A device folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(CaptureDevices::Cameras(root_ / "none").empty());
}

}  // namespace
}  // namespace engine
