/*
 * Copies the layout values of a rectangle at construction and writes them back on request, to the
 * same rectangle or another. It holds plain values and no reference to the source, so later
 * changes to the source do not reach it.
 */
#include "ui/RectTransformInfo.h"

#include <sstream>

#include "engine/ui/RectTransform.h"

namespace quorrix {

namespace {

// These two operators let ToString stream vectors directly; a vec2 of 1 and 2 prints as "(1, 2)".
std::ostream& operator<<(std::ostream& out, glm::vec2 v) { return out << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& out, glm::vec3 v) { return out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

}  // namespace

RectTransformInfo::RectTransformInfo(const engine::RectTransform& source)
    : position(source.anchoredPosition3D()),
      anchorMin(source.anchorMin),
      anchorMax(source.anchorMax),
      pivot(source.pivot),
      offsetMin(source.offsetMin()),
      offsetMax(source.offsetMax()) {}

void RectTransformInfo::SetRectTransform(engine::RectTransform& target) const {
    target.SetAnchoredPosition3D(position);
    target.anchorMin = anchorMin;
    target.anchorMax = anchorMax;
    target.pivot = pivot;
    target.SetOffsetMin(offsetMin);
    target.SetOffsetMax(offsetMax);
}

// Prints the maximum anchor before the minimum, unlike the field order.
std::string RectTransformInfo::ToString() const {
    std::ostringstream out;
    out << "RectTransform Info: Position " << position << ", Anchor Max " << anchorMax << ", Anchor Min " << anchorMin
        << ", Pivot " << pivot << ", Offset Min " << offsetMin << " and Offset Max " << offsetMax;
    return out.str();
}

}  // namespace quorrix
