#pragma once

#include "engine/render/Display.h"

namespace engine {

// A resizable SDL2 window with a GL 3.3 core context; its events feed Input.
class WindowDisplay final : public Display {
public:
    explicit WindowDisplay(const DisplayOptions& options);
    ~WindowDisplay() override;

    bool headless() const override { return false; }
    unsigned screenFramebuffer() override { return 0; }
    bool PumpEvents(float deltaTime) override;
    void Present() override;

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
