/*
 * Takes over local position and rotation but not scale; with no source set, the node stays where
 * it is.
 */
#include "viewer/props/CopyTransform.h"

#include "engine/scene/Transform.h"

namespace quorrix {

void CopyTransform::OnUpdate() {
    if (!transformToCopy) return;
    const engine::Transform& source = transformToCopy->transform();
    transform().SetLocalPositionAndRotation(source.localPosition(), source.localRotation());
}

}  // namespace quorrix
