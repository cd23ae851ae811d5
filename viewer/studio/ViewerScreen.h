#pragma once

#include <memory>

#include "engine/render/Display.h"

namespace quorrix {

// The hosted viewer's screen for as long as it lives: a window (or an off-screen surface) that shows the
// interface over the cameras. The program gives its display to the runtime, which takes its events at the
// start of each frame and shows each drawn frame; closing the window ends the frame loop.
class ViewerScreen {
public:
    // Throws std::runtime_error when no display can be opened.
    explicit ViewerScreen(const engine::DisplayOptions& options);
    ViewerScreen(const ViewerScreen&) = delete;
    ViewerScreen& operator=(const ViewerScreen&) = delete;

    engine::Display& display() { return *display_; }

private:
    std::unique_ptr<engine::Display> display_;
};

}  // namespace quorrix
