/*
 * Opens the display first, then makes sure the interface renderer is registered.
 */
#include "viewer/studio/ViewerScreen.h"

#include "engine/ui/UiRenderer.h"

namespace quorrix {

ViewerScreen::ViewerScreen(const engine::DisplayOptions& options) : display_(engine::Display::Open(options)) {
    engine::UiRenderer::EnsureRegistered();
}

}  // namespace quorrix
