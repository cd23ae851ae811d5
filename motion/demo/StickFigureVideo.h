#pragma once

#include <filesystem>

#include "engine/core/Result.h"

#include "motion/demo/DemoMotion.h"

namespace quorrix {

// Films the motion as a stick figure (an orthographic three-quarter view on a plain background): one picture
// per frame of the motion at its frame rate, no audio. The file appears complete or not at all; fails when
// encoding fails.
engine::Status WriteStickFigureVideo(const DemoMotion& motion, const std::filesystem::path& file);

}  // namespace quorrix
