/*
 * Computes screen pixels per canvas unit in one of three modes, answering 1 for sizes or densities
 * that are not positive, since Canvas divides by the result.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/os/Screen.h"

#include <cmath>

namespace engine {

float CanvasScaler::EffectiveScaleFactor(glm::vec2 screenSize) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor > 0.0f ? scaleFactor : 1.0f;
        case ScaleMode::ScaleWithScreenSize: {
            if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
                screenSize.y <= 0.0f)
                return 1.0f;
            const float logWidth = std::log2(screenSize.x / referenceResolution.x);
            const float logHeight = std::log2(screenSize.y / referenceResolution.y);
            // Blending logarithms multiplies the ratios instead of averaging them. For 1600 by 600
            // against 800 by 600 the logs are 1 and 0; a match of 0.5 gives about 1.41, not 1.5.
            return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
        }
        case ScaleMode::ConstantPhysicalSize: {
            const float dpi = Screen::dpi();
            return dpi > 0.0f && physicalUnitDpi > 0.0f ? dpi / physicalUnitDpi : 1.0f;
        }
    }
    return 1.0f;
}

}  // namespace engine
