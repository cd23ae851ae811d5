#pragma once

#include <cstdint>

namespace quorrix {

// The renderer scene's layers: the floor and its dots are drawn by the ground camera first; the characters by
// the main camera over them with only depth cleared, so feet are never cut by the floor. "video" holds the
// screen and its frame.
struct RendererLayers {
    static constexpr int kDefault = 0;
    static constexpr int kGround = 8;
    static constexpr int kVideo = 9;

    static constexpr std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }
};

}  // namespace quorrix
