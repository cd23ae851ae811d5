#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/FakeService.h"
#include "tests/viewer/studio/StudioTestVideo.h"

namespace visualizer_test {

inline std::string FbxRoute(int id) { return "/files/" + std::to_string(id) + ".fbx"; }
inline std::string VideoRoute(int id) { return "/files/" + std::to_string(id) + ".mp4"; }

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The seeded scan `id` served with a real scan clip and a video of its length, made in `folder`; false
// when the video could not be made.
inline bool ServeScanMedia(testing_support::FakeService& service, int id, const std::filesystem::path& folder) {
    const std::string video = (folder / "scan.mp4").string();
    if (!studio_test::MakeScanVideo(video)) return false;
    service.ServeFile(VideoRoute(id), FileText(video), "video/mp4");
    service.ServeFile(FbxRoute(id), FileText(std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx"),
                      "application/octet-stream");
    return true;
}

}  // namespace visualizer_test
