/*
 * Sets the scroll position again on every update for a short time after a restart, so content that
 * grows meanwhile does not shift the view. Enabling and both triggers go through Restart, which
 * stamps the time and scrolls at once.
 */
#include "overlays/ScrollViewInitializer.h"

#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"

namespace quorrix {
namespace {

constexpr double kPinnedSeconds = 1.0;

}  // namespace

void ScrollViewInitializer::OnEnable() {
    // Enabling goes back to the top, even if the last request was for the bottom.
    scrollDir = ScrollTo::Top;
    Restart();
}

void ScrollViewInitializer::OnStart() { Restart(); }

void ScrollViewInitializer::OnUpdate() {
    if (engine::Time::time() - enabledTime <= kPinnedSeconds) Scroll();
}

void ScrollViewInitializer::TriggerScrollToTop() {
    scrollDir = ScrollTo::Top;
    Restart();
}

void ScrollViewInitializer::TriggerScrollToBottom() {
    scrollDir = ScrollTo::Bottom;
    Restart();
}

void ScrollViewInitializer::Restart() {
    enabledTime = engine::Time::time();
    Scroll();
}

// A normalized y of 1 is the top and 0 the bottom; None matches neither test and leaves the view
// alone.
void ScrollViewInitializer::Scroll() const {
    engine::ScrollRect* view = scrollView.get();
    if (!view) return;
    if (scrollDir == ScrollTo::Top) view->SetNormalizedPosition({0.0f, 1.0f});
    if (scrollDir == ScrollTo::Bottom) view->SetNormalizedPosition({0.0f, 0.0f});
}

}  // namespace quorrix
