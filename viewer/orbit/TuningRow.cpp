/*
 * Draws a row as a label, a slider and the value's text, the whole-number form working through the
 * float one. The slider comes before the text, so the text shows the value as changed in this
 * frame.
 */
#include "viewer/orbit/TuningRow.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/ImmediateGui.h"

namespace quorrix::Quorrix {

using Gui = engine::ImmediateGui;

bool TuningRow(float y, std::string_view label, float& value, float min, float max, int decimals) {
    Gui::Label({25.0f, y, 150.0f, 50.0f}, label);
    const bool moved = Gui::Slider({250.0f, y + 5.0f, 100.0f, 20.0f}, label, value, min, max);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    Gui::Label({200.0f, y, 50.0f, 50.0f}, text);
    return moved;
}

bool TuningRow(float y, std::string_view label, int& value, int min, int max) {
    float slider = static_cast<float>(value);
    const bool moved = TuningRow(y, label, slider, static_cast<float>(min), static_cast<float>(max), 0);
    // Rounded to the nearest, so 2.7 becomes 3. The result can be true although the integer stays
    // the same, as when the slider goes from 3 to 3.2.
    value = static_cast<int>(std::lround(slider));
    return moved;
}

}  // namespace quorrix::Quorrix
