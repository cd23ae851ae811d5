#pragma once

#include <string>

#include <gtest/gtest.h>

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

// What a recording must be: `size` ("width,height") at 30 frames per second, `seconds` long within a frame,
// with sound and a moving picture.
inline void ExpectRecording(const std::string& file, const std::string& size, double seconds) {
    EXPECT_EQ(Probe(file, "v:0", "stream=width,height"), size);
    EXPECT_EQ(Probe(file, "v:0", "stream=r_frame_rate"), "30/1");
    EXPECT_NEAR(std::stod(Probe(file, "v:0", "stream=duration")), seconds, 1.0 / 30.0);
    EXPECT_EQ(Probe(file, "a:0", "stream=codec_type"), "audio");
    const std::string first = FrameDigest(file);
    const std::string last = FrameDigest(file, "-sseof -0.2");
    EXPECT_NE(first.find("MD5="), std::string::npos) << first;
    EXPECT_NE(last.find("MD5="), std::string::npos) << last;
    EXPECT_NE(first, last) << "the picture does not move";
}

}  // namespace share_test
