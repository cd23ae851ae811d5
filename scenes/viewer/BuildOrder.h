#pragma once

namespace quorrix {

// Adds the named scenes to the scene registry in build order, the start scene first.
void RegisterScenes();

}  // namespace quorrix
