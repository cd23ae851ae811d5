#pragma once

#include <filesystem>
#include <string>

#include "motion/demo/DemoMotion.h"

namespace quorrix {

// Films the motion as a stick figure (an orthographic three-quarter view on a plain background): one picture
// per frame of the motion at its frame rate, no audio. The file appears complete or not at all; false, and
// the reason in `error`, when encoding fails.
bool WriteStickFigureVideo(const DemoMotion& motion, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace quorrix
