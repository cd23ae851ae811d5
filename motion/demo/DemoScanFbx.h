#pragma once

#include <optional>
#include <string>

#include "motion/demo/DemoMotion.h"

namespace quorrix {

// The bytes of an ASCII FBX file holding the motion's skeleton (node names and hierarchy of its description)
// and one take of the whole motion, sampled at the motion's frame rate. Nothing, and the reason in `error`,
// when the exporter fails.
std::optional<std::string> ExportDemoScanFbx(const DemoMotion& motion, std::string* error = nullptr);

}  // namespace quorrix
