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

    // The V4L2 cameras; where there is none, the synthetic camera (SetSyntheticVideo picks which).
    static std::vector<CameraDevice> List();
    // The synthetic camera plays this video file instead of the moving test pattern; empty: pattern.
    static void SetSyntheticVideo(const std::string& path);
};

}  // namespace engine
