/*
 * Keeps the screen's values in one record that getters read and setters overwrite; nothing here
 * calls the display or changes a real cursor. The accessors reach the record through State(), so
 * they share whichever one is installed, and NewSystem makes one for Runtime, a friend of the
 * class.
 */
#include "engine/os/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    Resolution resolution{1280, 720, 60};
    float dpi = 96.0f;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool cursorVisible = true;
    bool cursorLocked = false;
};

ScreenState& State() { return Installed<ScreenState>::Get("engine::Screen"); }

}  // namespace

int Screen::width() { return State().resolution.width; }
int Screen::height() { return State().resolution.height; }
float Screen::dpi() { return State().dpi; }
Resolution Screen::currentResolution() { return State().resolution; }
ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

void Screen::SetSize(int width, int height) {
    // Negative sizes become 0: (-5, 720) is stored as 0 by 720. The refresh rate stays as it was.
    State().resolution.width = std::max(0, width);
    State().resolution.height = std::max(0, height);
}

void Screen::DisplayResized(int width, int height) {
    // Asked first because a display may open with no screen state installed; the size is then
    // dropped.
    if (Installed<ScreenState>::Find()) SetSize(width, height);
}

void Screen::SetDpi(float dpi) { State().dpi = dpi; }
void Screen::SetRefreshRate(int hertz) { State().resolution.refreshRate = hertz; }

bool Screen::cursorVisible() { return State().cursorVisible; }
bool Screen::cursorLocked() { return State().cursorLocked; }

void Screen::SetCursor(bool visible, bool locked) {
    State().cursorVisible = visible;
    State().cursorLocked = locked;
}

// Replaces the whole record, cursor flags included, with the initial values of ScreenState.
void Screen::Reset() { State() = ScreenState{}; }

SystemState Screen::NewSystem() { return SystemState::Make<ScreenState>(); }

}  // namespace engine
