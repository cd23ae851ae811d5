#pragma once

#include <string_view>

namespace quorrix::Quorrix {

// One row of a tuning panel at height `y` (pixels from the top): its label on the left, the value's text in
// the middle with `decimals` places, and a slider from `min` to `max` on the right. True when it moved.
bool TuningRow(float y, std::string_view label, float& value, float min, float max, int decimals);
// The same for a whole number.
bool TuningRow(float y, std::string_view label, int& value, int min, int max);

}  // namespace quorrix::Quorrix
