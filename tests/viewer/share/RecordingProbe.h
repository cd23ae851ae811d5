#pragma once

#include <string>

#include "tests/engine/video/ProgramRun.h"

namespace share_test {

// What ffprobe says of `entries` of a stream ("v:0", "a:0") of a file, as "a,b"; empty when it failed.
inline std::string Probe(const std::string& file, const std::string& stream, const std::string& entries) {
    bool ok = false;
    std::string out = engine::test::RunProgram("ffprobe -v error -select_streams " + stream + " -show_entries " +
                                                   entries + " -of csv=p=0 " + engine::test::Quoted(file),
                                               ok);
    while (!out.empty() && (out.back() == '\n' || out.back() == ',')) out.pop_back();
    return ok ? out : std::string();
}

// The MD5 line of one decoded frame, the first one or the one at `seek` (ffmpeg input options); empty on failure.
inline std::string FrameDigest(const std::string& file, const std::string& seek = "") {
    bool ok = false;
    const std::string digest = engine::test::RunProgram(
        "ffmpeg -loglevel error " + seek + " -i " + engine::test::Quoted(file) + " -frames:v 1 -f md5 -", ok);
    return ok ? digest : std::string();
}

}  // namespace share_test
