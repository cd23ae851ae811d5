#pragma once

#include <string>

#include "engine/core/Result.h"

#include "motion/demo/DemoMotion.h"

namespace quorrix {

// The bytes of an ASCII FBX file holding the motion's skeleton (node names and hierarchy of its description)
// and one take of the whole motion, sampled at the motion's frame rate. Fails when the exporter fails.
engine::Result<std::string> ExportDemoScanFbx(const DemoMotion& motion);

}  // namespace quorrix
