#pragma once

#include "engine/scene/Transform.h"

namespace quorrix {

// Developer buttons of the live-mode screen: one shows or hides the driven character's bones as lines, the
// other places one line element per bone, which then follows the pose.
void BuildRigDebugButtons(engine::Transform& canvas);

}  // namespace quorrix
