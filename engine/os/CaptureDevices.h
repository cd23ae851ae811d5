#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The capture device nodes the kernel offers under a device folder (/dev unless told).
class CaptureDevices {
public:
    // Video capture nodes: video0, video1 ...
    static std::vector<std::string> Cameras(const std::filesystem::path& devices = "/dev");
    // Sound capture nodes: snd/pcmC0D0c ...
    static std::vector<std::string> Microphones(const std::filesystem::path& devices = "/dev");
};

}  // namespace engine
