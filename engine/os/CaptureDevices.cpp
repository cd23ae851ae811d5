/*
 * Lists capture devices by name alone: both queries pass a name test to one folder scan, which
 * returns the matching full paths sorted, and no device is opened.
 */
#include "engine/os/CaptureDevices.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

template <class Accept>
std::vector<std::string> NodesIn(const std::filesystem::path& folder, Accept accept) {
    std::vector<std::string> nodes;
    std::error_code error;
    // A folder that is missing or unreadable gives an end iterator, so the list is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (accept(name)) nodes.push_back(entry.path().string());
    }
    // Text order, since a folder's own order is unspecified: video10 comes before video2.
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

}  // namespace

std::vector<std::string> CaptureDevices::Cameras(const std::filesystem::path& devices) {
    return NodesIn(devices, [](const std::string& name) { return name.starts_with("video"); });
}

std::vector<std::string> CaptureDevices::Microphones(const std::filesystem::path& devices) {
    return NodesIn(devices / "snd",
                   [](const std::string& name) { return name.starts_with("pcmC") && name.ends_with("c"); });
}

}  // namespace engine
