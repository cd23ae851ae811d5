/*
 * Formats a point's x and z and drops y: (1.234, 5, -2) gives "(1.23, -2.00)".
 */
#include "viewer/ar/GroundPointText.h"

#include <cstdio>

namespace quorrix {

std::string GroundPointText(glm::vec3 point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(point.x), static_cast<double>(point.z));
    return text;
}

}  // namespace quorrix
