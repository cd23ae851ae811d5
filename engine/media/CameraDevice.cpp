/*
 * Builds the list of cameras offered to the program: the V4L2 devices that libavdevice finds or,
 * only when there are none, the synthetic ones. The path of the video behind the second synthetic
 * camera is shared state under a mutex, so one thread may set it while another lists. A new path
 * shows only in lists made after it was set.
 */
#include "engine/media/CameraDevice.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include <mutex>

namespace engine {
namespace {

struct SyntheticSetting {
    std::mutex mutex;
    std::string videoPath;
};

SyntheticSetting& Synthetic() {
    static SyntheticSetting setting;
    return setting;
}

std::vector<CameraDevice> V4l2Devices() {
    static std::once_flag registered;
    // The lookup by name below finds the input format only after registration.
    std::call_once(registered, [] { avdevice_register_all(); });
    std::vector<CameraDevice> devices;
    const AVInputFormat* format = av_find_input_format("video4linux2");
    if (format == nullptr) return devices;
    AVDeviceInfoList* list = nullptr;
    // A failed query leaves the vector empty, which makes List() fall back to the synthetic
    // cameras.
    if (avdevice_list_input_sources(format, nullptr, nullptr, &list) >= 0 && list != nullptr) {
        for (int i = 0; i < list->nb_devices; ++i) {
            const AVDeviceInfo* info = list->devices[i];
            CameraDevice device;
            device.name = info->device_description != nullptr ? info->device_description : info->device_name;
            // A desktop camera looks at the user.
            device.isFrontFacing = true;
            device.kind = CameraKind::V4l2;
            device.path = info->device_name;
            devices.push_back(std::move(device));
        }
    }
    avdevice_free_list_devices(&list);
    return devices;
}

}  // namespace

std::vector<CameraDevice> CameraDevice::List() {
    std::vector<CameraDevice> devices = V4l2Devices();
    if (!devices.empty()) return devices;
    CameraDevice pattern;
    pattern.name = "Synthetic Camera";
    pattern.kind = CameraKind::Pattern;
    devices.push_back(pattern);
    // One lock covers both the test and the copy, so the path cannot change between them.
    std::lock_guard lock(Synthetic().mutex);
    if (!Synthetic().videoPath.empty()) {
        CameraDevice video;
        video.name = "Synthetic Camera (video)";
        video.kind = CameraKind::VideoFile;
        video.path = Synthetic().videoPath;
        devices.push_back(std::move(video));
    }
    return devices;
}

void CameraDevice::SetSyntheticVideo(const std::string& path) {
    std::lock_guard lock(Synthetic().mutex);
    Synthetic().videoPath = path;
}

}  // namespace engine
