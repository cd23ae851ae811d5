/*
 * Shows a speed test's progress and verdict without measuring anything: after a wait, the routine
 * passes the preset `simulatedFps` to CompleteAITest. That method turns the number into a colour,
 * a text and a decision about the start button. The scene references it touches are optional, and
 * a missing one is skipped.
 */
#include "motion/live/AISpeedTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace quorrix {
namespace {

struct Verdict {
    // A pointer to a member, so the verdict names a colour and its value is read from the instance
    // when the result is shown.
    glm::vec4 AISpeedTest::*color;
    const char* description;
    bool enablesStart;
};

Verdict VerdictFor(int fps) {
    // Tested from the highest limit down: 30 is great, 29 and 20 are good, 19 is bad.
    if (fps >= 30) return {&AISpeedTest::greatColor, "Everything checks out! You can live animate perfectly.", true};
    if (fps >= 20)
        return {&AISpeedTest::goodColor, "You are good to go. You may have to post process to achieve better results.", true};
    return {&AISpeedTest::badColor, "Sorry, your device can't operate live animation. Please try post processing.", false};
}

std::string Hex(glm::vec4 color) {
    // Clamping keeps each channel within two hex digits, so six digits and the terminator fit the
    // buffer. A value of 0.5 becomes 128, written as 80.
    const auto channel = [](float value) { return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return text;
}

}  // namespace

void AISpeedTest::StartAITest() {
    if (loadingGroup) loadingGroup->SetActive(true);
    StartRoutine(Calculate());
}

engine::Routine AISpeedTest::Calculate() {
    co_await engine::WaitSeconds(calculationSeconds);
    CompleteAITest(simulatedFps);
}

void AISpeedTest::CompleteAITest(int fps) {
    if (loadingGroup) loadingGroup->SetActive(false);
    if (resultsGroup) resultsGroup->SetActive(true);
    const Verdict verdict = VerdictFor(fps);
    const glm::vec4 color = this->*verdict.color;
    if (rim) rim->color = color;
    if (fpsText) fpsText->text = "<color=#" + Hex(color) + ">" + std::to_string(fps) + " FPS</color>";
    if (description) description->text = verdict.description;
    // The button is only ever enabled here; a bad verdict leaves it as it was.
    if (verdict.enablesStart && startButton) startButton->interactable = true;
}

}  // namespace quorrix
