/*
 * Derives compatibility from the graphics vendor's name and keeps track of whether a texture was
 * set. Frames are never processed; they only lead to a warning about the missing step.
 */
#include "motion/live/AIKorbeltEngineWin.h"

#include <algorithm>
#include <cctype>

#include "common/DebugHandler.h"
#include "engine/core/Log.h"

namespace quorrix {

AIKorbeltEngineWin::AIKorbeltEngineWin(std::string_view deviceVendor) {
    std::string lower(deviceVendor);
    // Lower case makes the search below ignore case. The parameter is unsigned because
    // std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    isCompatible_ = lower.find("nvidia") != std::string::npos;
}

void AIKorbeltEngineWin::SetTexture(const engine::Texture&) {
    textureSet_ = true;
    DebugHandler::Log("<color=magenta>Korbelt Texture Set</color>", debugLevel);
}

float AIKorbeltEngineWin::ProcessFrame(std::span<const std::uint8_t>) {
    // Readiness is tested first, so a caller that skipped both steps is told only about loading.
    if (!IsReady()) engine::Log::Warning("Cannot feed PoseNet until it's loaded");
    else if (!textureSet_)
        engine::Log::Warning("Cannot feed PoseNet until a texture is set. Make sure you run SetTexture() before feeding");
    return -1.0f;
}

}  // namespace quorrix
