#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// What an Mp4Encoder writes. Odd sizes are rounded down to even ones (H.264 4:2:0 needs them).
struct Mp4EncoderSettings {
    int width = 0;
    int height = 0;
    double frameRate = 30.0;
    // 0 channels: no audio stream.
    int sampleRate = 0;
    int channels = 0;
    std::int64_t bitRate = 5'909'760;
    double keyframeIntervalSeconds = 3.0;
    // Where the file goes; the system temporary folder when empty.
    std::filesystem::path folder;

    int EncodedWidth() const { return width & ~1; }
    int EncodedHeight() const { return height & ~1; }
};

}  // namespace engine
