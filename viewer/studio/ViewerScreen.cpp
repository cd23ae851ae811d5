#include "viewer/studio/ViewerScreen.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/UiRenderer.h"

namespace quorrix {

ViewerScreen::ViewerScreen(const engine::DisplayOptions& options) : display_(engine::Display::Open(options)) {
    engine::UiRenderer::EnsureRegistered();
    inputHook_ = engine::FrameLoop::AddHook(engine::FramePhase::Input, "screen events", [this] {
        if (!display_->PumpEvents(static_cast<float>(engine::Time::unscaledDeltaTime()))) engine::FrameLoop::Quit();
    });
    renderHook_ = engine::FrameLoop::AddHook(engine::FramePhase::Render, "screen", [this] {
        engine::Renderer::RenderFrame();
        display_->Present();
    });
}

ViewerScreen::~ViewerScreen() {
    engine::FrameLoop::RemoveHook(inputHook_);
    engine::FrameLoop::RemoveHook(renderHook_);
}

}  // namespace quorrix
