#pragma once

#include "engine/render/Image.h"

namespace render_test {

// What the X server shows on its whole screen, read from the server itself; empty without a display.
engine::Image XScreenshot();

}  // namespace render_test
