#pragma once

#include "tests/engine/video/ProgramRun.h"

#include <string>

namespace engine::test {

// Writes a short clip whose pictures are in uyyvyy411, an old camera format that FFmpeg decodes but has no
// conversion for; false when ffmpeg could not make it.
inline bool MakeUnconvertibleClip(const std::string& path) {
    bool ok = false;
    RunProgram("ffmpeg -y -v error -f rawvideo -pix_fmt uyyvyy411 -s 64x48 -r 30 -i /dev/zero -frames:v 30 "
               "-c:v copy " + Quoted(path),
               ok);
    return ok;
}

}  // namespace engine::test
