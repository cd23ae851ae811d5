#pragma once

#include <string>

#include "tests/engine/video/ProgramRun.h"

namespace studio_test {

// The length of the isaacgymenvs-cmu 49_08 clip.
inline constexpr double kScanSeconds = 4.792;
inline constexpr int kVideoRate = 30;

// A video of the scan's length made with the ffmpeg program: a moving test picture, 640 x 360, with a tone,
// passed through the ffmpeg video filter `filter` when one is given. False when ffmpeg failed.
inline bool MakeScanVideo(const std::string& path, const std::string& filter = "") {
    const std::string seconds = std::to_string(kScanSeconds);
    bool ok = false;
    engine::test::RunProgram("ffmpeg -y -loglevel error -f lavfi -i testsrc2=size=640x360:rate=" +
                                 std::to_string(kVideoRate) + ":duration=" + seconds +
                                 " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + seconds +
                                 (filter.empty() ? std::string() : " -vf " + engine::test::Quoted(filter)) +
                                 " -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest " + engine::test::Quoted(path),
                             ok);
    return ok;
}

}  // namespace studio_test
