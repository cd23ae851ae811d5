#pragma once

#include "engine/core/SystemState.h"

namespace engine {

class Runtime;

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
};

// The screen the program shows on: its size in pixels, density and refresh rate (fed by the display, or set
// by tests), and the orientation the program asks for (recorded state on the desktop). Each runtime has its
// own, which starts at the open display's size.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Resolution currentResolution();
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);

    static void SetSize(int width, int height);
    // The display's size, kept by the running runtime's screen; a display may open before any runtime does.
    static void DisplayResized(int width, int height);
    static void SetDpi(float dpi);
    static void SetRefreshRate(int hertz);

    static bool cursorVisible();
    static bool cursorLocked();
    static void SetCursor(bool visible, bool locked);

    // Back to the state at program start: 1280 x 720 at 96 dpi and 60 Hz, portrait requested (tests).
    static void Reset();

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
