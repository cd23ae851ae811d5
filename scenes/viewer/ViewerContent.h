#pragma once

namespace quorrix {

// The content of the two hosted viewer scenes: cameras, lights, floor, the characters, the scan's source
// humanoids and retargeter, the framed video screen, the viewer's panels and its controller.
void BuildViewerContent(bool isARScene);

}  // namespace quorrix
