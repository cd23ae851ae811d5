#pragma once

#include <memory>

#include "engine/render/Display.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// A surfaceless EGL context on Mesa (llvmpipe without a GPU): no display server needed. The screen is an
// off-screen colour and depth target of the requested size.
class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(int width, int height, bool alternateScreens = false);
    ~HeadlessDisplay() override;

    bool headless() const override { return true; }
    unsigned screenFramebuffer() override;
    unsigned shownFramebuffer() override;
    bool PumpEvents(float deltaTime) override;
    void Present() override;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<RenderTexture> screens_[2];
    int drawing_ = 0;  // the screen this frame draws into; the other holds the last frame when there are two
};

}  // namespace engine
