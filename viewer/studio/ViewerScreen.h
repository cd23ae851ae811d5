#pragma once

#include <memory>

#include "engine/render/Display.h"

namespace quorrix {

// The hosted viewer's screen for as long as it lives: a window (or an off-screen surface) whose events are
// taken at the start of each frame and which shows each drawn frame, the interface over the cameras.
// Closing the window ends the frame loop.
class ViewerScreen {
public:
    // Throws std::runtime_error when no display can be opened.
    explicit ViewerScreen(const engine::DisplayOptions& options);
    ~ViewerScreen();
    ViewerScreen(const ViewerScreen&) = delete;
    ViewerScreen& operator=(const ViewerScreen&) = delete;

    engine::Display& display() { return *display_; }

private:
    std::unique_ptr<engine::Display> display_;
    int inputHook_ = 0;
    int renderHook_ = 0;
};

}  // namespace quorrix
