#pragma once

#include <cstdint>
#include <string>

namespace quorrix {

// The standalone viewer's setups, each one scene; the value indexes the hub's scene names.
enum class VisualizerSetup : std::int32_t { None = -1, Lightweight = 0, OnPrem = 1, Studio = 2, AR = 3, VR = 4 };

inline const char* SetupName(VisualizerSetup setup) {
    switch (setup) {
        case VisualizerSetup::Lightweight: return "Lightweight";
        case VisualizerSetup::OnPrem: return "OnPrem";
        case VisualizerSetup::Studio: return "Studio";
        case VisualizerSetup::AR: return "AR";
        case VisualizerSetup::VR: return "VR";
        case VisualizerSetup::None: break;
    }
    return "None";
}

}  // namespace quorrix
