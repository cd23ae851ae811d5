#pragma once

#include <string>
#include <vector>

namespace engine {

enum class CameraKind { V4l2, Pattern, VideoFile };

// One camera the program can stream from.
struct CameraDevice {
    std::string name;
    bool isFrontFacing = false;
    CameraKind kind = CameraKind::Pattern;
    // The device node of a V4L2 camera, the file of a video-file camera.
    std::string path;

    // The V4L2 cameras; where there is none, the moving test pattern, then the video-file camera if one is set.
    static std::vector<CameraDevice> List();
    // A second synthetic camera that plays this video file; empty: the pattern alone.
    static void SetSyntheticVideo(const std::string& path);
};

}  // namespace engine
